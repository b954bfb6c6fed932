#pragma once

#include "menu/items/NavigatableItem.h"

class ISprite;
class IRVTimer;

// Resource type 6005: a navigatable item showing a 2D sprite: frame 0, a looping animation of 12.5 frames a
// second on the menu clock, or the frame whose number is the current language of a string table.
class CMenuSprite final : public CNavigatableItem {
public:
    static constexpr uint32_t kDrawColour = 0x808080;

    // Null with the reason when the record or its listener list does not fit the image.
    static CMenuSprite* Build(const ResourceConstruction& construction, std::string& error);

    explicit CMenuSprite(const ByteView& record);

    // Resolves the sprite and the string table and takes the current frame's size as its own.
    void Link(const ResourceConstruction& construction) override;
    int32_t Draw() override;

    void SetOffset(int32_t dx, int32_t dy) {
        offsetX_ = dx;
        offsetY_ = dy;
    }
    int32_t GetFrame() const { return frame_; }

private:
    // The frame's size on the virtual screen (frames are measured on a 512 x 256 screen).
    void TakeFrameSize(int32_t frame);
    void Animate();

    uint32_t spriteReference_;
    int32_t offsetX_;
    int32_t offsetY_;
    int32_t frameCount_;
    int32_t frame_;
    float time_;
    bool animate_;
    bool hidden_;
    bool languageFrame_;
    uint32_t stringsReference_;
    ISprite* sprite_ = nullptr;
    CLocalizedStringTable* strings_ = nullptr;
    IRVTimer* menuClock_ = nullptr;
};
