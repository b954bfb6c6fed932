#pragma once

#include "devices/sound/SoundInstance.h"
#include "menu/items/MenuItem.h"
#include "menu/items/MenuItemRecord.h"

#include <array>
#include <string>
#include <vector>

class CLocalizedStringTable;
class IFont;
class IRV2DSystem;
class IVisualString;

// Resource type 6031: a menu item the pad can focus. The focused item turns the pad buttons its screen
// passes on into MenuInputMessage for its listeners, moves the focus to its neighbours with the d-pad (where
// the data gives one), plays the button sounds and draws the prompt line of button hints.
class CNavigatableItem : public CMenuItem {
public:
    // Null with the reason when the record or its listener list does not fit the image.
    static CNavigatableItem* Build(const ResourceConstruction& construction, std::string& error);

    explicit CNavigatableItem(const ByteView& record);
    // Destroys the prompt text object; the sound instances then stop, last one first.
    ~CNavigatableItem() override;

    // Resolves listeners, neighbours, sounds, the prompt font and strings, and creates the prompt text.
    void Link(const ResourceConstruction& construction) override;

    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    // The prompt line while focused; never reports the focus.
    int32_t Draw() override;

    void SetPromptMask(uint32_t mask) { promptMask_ = mask; }
    uint32_t GetPromptMask() const { return promptMask_; }
    void SendToListeners(uint32_t message, uintptr_t p1, uintptr_t p2);

protected:
    // Checks the listener list of a record at least kNavigatableItemRecordSize long.
    static bool CheckListeners(const ByteView& record, std::string& error);
    // Listeners the item has, as counted by its record (a plain label has none).
    int32_t GetListenerCount() const { return listenerCount_; }
    IRV2DSystem* Get2DSystem() const { return system2d_; }

private:
    void DrawPrompt();
    void PlaySound(NavSound sound);
    // Moves the focus to the neighbour in that direction, when there is one.
    void MoveFocus(NavDirection direction);

    std::vector<uint32_t> listenerReferences_;
    std::vector<IRVClient*> listeners_;
    int32_t listenerCount_;
    std::array<uint32_t, 4> neighbourReferences_{};
    std::array<IRVClient*, 4> neighbours_{};
    std::array<uint32_t, NavSoundCount> soundReferences_{};
    std::array<CSoundInstance, NavSoundCount> sounds_;
    uint32_t promptMask_;
    uint32_t promptFontReference_;
    uint32_t promptStringsReference_;
    IFont* promptFont_ = nullptr;
    CLocalizedStringTable* promptStrings_ = nullptr;
    IRV2DSystem* system2d_ = nullptr;
    IVisualString* prompt_ = nullptr;
};
