#pragma once

#include "core/resource/ResourceObject.h"
#include "graphics/sprite/SpriteRecord.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// One image of a sprite: the first word of its stored frame (the texture id in its low half) and its size in
// texels of the 512 x 256 screen.
struct SpriteFrame {
    uint32_t word = 0;
    uint8_t width = 0;
    uint8_t height = 0;

    uint16_t GetTextureId() const { return static_cast<uint16_t>(word); }
};

// Moves an anchor by the alignment: 0 leaves it, 1 moves it back by half the size (truncated toward zero), 2
// by the whole size; other values leave it too.
void AlignPosition(int32_t* x, int32_t* y, int32_t hAlign, int32_t vAlign, int32_t width, int32_t height);

// A set of 2D image frames drawn on the virtual 4000 x 3000 screen as textured rectangles of the 2D pass. A
// frame index outside the frames draws nothing and measures 0.
class ISprite {
public:
    virtual ~ISprite() = default;
    virtual uint8_t GetAttribute() const = 0;
    // The frame at (x, y), its pixel size times the scales rounded to the nearest pixel, placed by the
    // alignments, in the console colour word (0x808080 leaves the texels unchanged; SpriteDraw).
    virtual void Draw(int32_t x, int32_t y, int32_t frame, uint32_t colour, float scaleX, float scaleY,
                      int32_t hAlign, int32_t vAlign) = 0;
    // The part [x0, x1] x [y0, y1] (fractions of the frame) at scale 1, placed as the whole frame would be,
    // in the frame type's form (SpriteDraw): the software frame puts the part where it lies in the frame
    // but takes its texels from the frame's top left, the hardware frame puts it at the frame's corner.
    virtual void DrawCropped(int32_t x, int32_t y, int32_t frame, uint32_t colour, float x0, float y0,
                             float x1, float y1, int32_t hAlign, int32_t vAlign) = 0;
    void DrawSimple(int32_t x, int32_t y, int32_t frame, uint32_t colour, int32_t hAlign, int32_t vAlign) {
        Draw(x, y, frame, colour, 1.0f, 1.0f, hAlign, vAlign);
    }
    virtual int32_t GetFrameCount() const = 0;
    virtual uint8_t GetFrameWidth(int32_t frame) const = 0;
    virtual uint8_t GetFrameHeight(int32_t frame) const = 0;
    virtual std::span<const SpriteFrame> GetFrameList() const = 0;
    // The frame, or null outside the frames.
    const SpriteFrame* GetFrame(int32_t frame) const {
        const std::span<const SpriteFrame> frames = GetFrameList();
        return frame >= 0 && static_cast<size_t>(frame) < frames.size() ? &frames[static_cast<size_t>(frame)]
                                                                        : nullptr;
    }
};

// Resource type 2002 (layout in SpriteRecord.h).
class CPSXSprite final : public CResourceObject, public ISprite {
public:
    // Null with the reason when the record, its frame list or one of its frames does not fit the image.
    static CPSXSprite* Build(const ResourceConstruction& construction, std::string& error);

    CPSXSprite(uint8_t attribute, std::span<const SpriteFrame> frames)
        : attribute_(attribute), frames_(frames) {}

    uint8_t GetAttribute() const override { return attribute_; }
    void Draw(int32_t x, int32_t y, int32_t frame, uint32_t colour, float scaleX, float scaleY,
              int32_t hAlign, int32_t vAlign) override;
    void DrawCropped(int32_t x, int32_t y, int32_t frame, uint32_t colour, float x0, float y0, float x1,
                     float y1, int32_t hAlign, int32_t vAlign) override;
    int32_t GetFrameCount() const override { return static_cast<int32_t>(frames_.size()); }
    uint8_t GetFrameWidth(int32_t frame) const override;
    uint8_t GetFrameHeight(int32_t frame) const override;
    std::span<const SpriteFrame> GetFrameList() const override { return frames_; }

private:
    uint8_t attribute_;
    std::span<const SpriteFrame> frames_;
};
