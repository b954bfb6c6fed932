#pragma once

#include "menu/items/NavigatableItem.h"

class IRVTimer;

// Resource type 6001: a navigatable item showing one text, a literal of its record or an entry of a
// per-language string table (fetched again at every draw, so a language change shows at once), in a colour
// that brightens or pulses while focused. Colour components saturate at 255.
class CMenuText : public CNavigatableItem {
public:
    static constexpr int32_t kBlinkRestart = 124;
    static constexpr int32_t kCurrentLanguage = -1;

    // Null with the reason when the record, its listener list or its literal text does not fit the image.
    static CMenuText* Build(const ResourceConstruction& construction, std::string& error);

    CMenuText(const ByteView& record, const char* literal);
    ~CMenuText() override;

    // Resolves the font and the string table, creates the text object and takes the text's size as its own.
    void Link(const ResourceConstruction& construction) override;

    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    int32_t Draw() override;

    // Shows entry index of the string table from now on.
    void SetStringIndex(int32_t index);

protected:
    // Checks a text record: its size, its listener list and, when the literal flag is set, its literal.
    static bool CheckRecord(const ByteView& record, const char*& literal, std::string& error);

private:
    // Sets the text and takes its size.
    void ShowText(const char* text);
    // The colour to draw this frame (advances the blink while focused).
    void DrawColour(int32_t* c1, int32_t* c2, int32_t* c3);

    int32_t stringIndex_;
    const char* literal_;
    bool literalFlag_;
    int32_t colour1_;
    int32_t colour2_;
    int32_t colour3_;
    uint32_t fontReference_;
    uint32_t stringsReference_;
    bool blink_;
    int32_t blinkPhase_ = kBlinkRestart;
    float scale_;
    int32_t language_;
    CLocalizedStringTable* strings_ = nullptr;
    IVisualString* text_ = nullptr;
    IRVTimer* menuClock_ = nullptr;
};
