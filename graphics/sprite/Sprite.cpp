/*
 * Builds sprites from their stored records and submits them to the current render frame. Build
 * follows the record's references to the frame list, its table and each frame, checks each step,
 * and copies the frames into the arena that also holds the sprite. Both draw methods convert
 * virtual coordinates and frame sizes to pixels for the current screen, align the result and
 * submit one sprite. Without a stored frame or a render frame they draw nothing.
 */
#include "graphics/sprite/Sprite.h"

#include "foundation/util/ObjectArena.h"
#include "graphics/RenderFrame.h"
#include "graphics/sprite/VirtualScreen.h"
#include "graphics/system2d/2DSystem.h"
#include "graphics/system3d/Truncate.h"

namespace {

// Stored references at or above this value are addresses, which an image cannot hold.
constexpr uint32_t kAddressReference = 0xFFFFF;

// The bytes a stored reference names, or an empty view when it is an address or they do not fit.
ByteView Referenced(ByteView record, uint32_t reference, size_t size) {
    return reference < kAddressReference ? record.Sub(reference, size) : ByteView();
}

} // namespace

// Moves a position from an anchor to the top-left corner: mode 2 subtracts the full size, mode 1
// half of it, and other modes leave it alone. With x = 100 and width 5, mode 2 gives 95 and mode 1
// gives 98, since 5 / -2 truncates to -2. The arithmetic clamps rather than overflows for extreme
// positions.
void AlignPosition(int32_t* x, int32_t* y, int32_t hAlign, int32_t vAlign, int32_t width, int32_t height) {
    const auto align = [](int32_t* value, int32_t mode, int32_t size) {
        if (mode == 2) {
            *value = ClampToInt32(int64_t{*value} - size);
        } else if (mode == 1) {
            *value = SaturatingAdd(*value, size / -2);
        }
    };
    align(x, hAlign, width);
    align(y, vAlign, height);
}

CPSXSprite* CPSXSprite::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView record = construction.record;
    if (!record.Has(0, kSpriteRecordSize)) {
        error = "sprite record outside the image";
        return nullptr;
    }
    const ByteView list = Referenced(record, record.U32(kSpriteFrameListOffset), kSpriteFrameListSize);
    if (list.empty()) {
        error = "sprite frame list outside the image";
        return nullptr;
    }
    const size_t count = list.U16(kSpriteFrameListCountOffset);
    const ByteView table =
        Referenced(record, list.U32(kSpriteFrameListTableOffset), count * kSpriteFrameTableEntrySize);
    // A table of zero entries has zero bytes and is an empty view too, so emptiness means failure
    // only when frames are expected. A sprite without frames is therefore accepted.
    if (count != 0 && table.empty()) {
        error = "sprite frame table outside the image";
        return nullptr;
    }
    auto* frames = static_cast<SpriteFrame*>(
        construction.arena->Allocate(sizeof(SpriteFrame) * count, alignof(SpriteFrame)));
    for (size_t index = 0; index < count; ++index) {
        const ByteView stored =
            Referenced(record, table.U32(index * kSpriteFrameTableEntrySize), kSpriteFrameSize);
        if (stored.empty()) {
            error = "sprite frame outside the image";
            return nullptr;
        }
        // The arena hands out raw memory, so each frame is constructed in place. The sprite gets
        // only a span over this array and relies on the arena to keep it.
        new (&frames[index])
            SpriteFrame{stored.U32(kSpriteFrameWordOffset), stored.U8(kSpriteFrameWidthOffset),
                        stored.U8(kSpriteFrameHeightOffset)};
    }
    return construction.arena->New<CPSXSprite>(record.U8(kSpriteAttributeOffset),
                                               std::span<const SpriteFrame>(frames, count));
}

// A frame that GetFrame does not find measures 0, so callers need no check of their own;
// GetFrameHeight does the same.
uint8_t CPSXSprite::GetFrameWidth(int32_t frame) const {
    const SpriteFrame* stored = GetFrame(frame);
    return stored ? stored->width : 0;
}

uint8_t CPSXSprite::GetFrameHeight(int32_t frame) const {
    const SpriteFrame* stored = GetFrame(frame);
    return stored ? stored->height : 0;
}

void CPSXSprite::Draw(int32_t x, int32_t y, int32_t frame, uint32_t colour, float scaleX, float scaleY,
                      int32_t hAlign, int32_t vAlign) {
    const SpriteFrame* stored = GetFrame(frame);
    RenderFrame* target = GetRenderFrame();
    if (!stored || !target) {
        return;
    }
    const ScreenSize screen = Get2DScreenSize();
    int32_t px = VirtualToPixelX(x, screen.width);
    int32_t py = VirtualToPixelY(y, screen.height);
    const float pw = static_cast<float>(FramePixelWidth(stored->width, screen.width));
    const float ph = static_cast<float>(FramePixelHeight(stored->height, screen.height));
    // Adding 0.5 before truncation rounds a positive size to the nearest pixel: 15 pixels at scale
    // 1.5 are 22.5 and become 23.
    const int16_t w = static_cast<int16_t>(TruncateToInt32(pw * scaleX + 0.5f));
    const int16_t h = static_cast<int16_t>(TruncateToInt32(ph * scaleY + 0.5f));
    // Has to follow the scaling, because alignment uses the size actually drawn: a centred sprite
    // 23 pixels wide moves left by 11 and stays centred on its position at other scales.
    AlignPosition(&px, &py, hAlign, vAlign, w, h);
    target->SubmitSprite({SpriteDrawKind::Sprite, px, py, w, h, 0.0f, 0.0f, 1.0f, 1.0f, stored->width,
                          stored->height, stored->GetTextureId(), colour});
}

void CPSXSprite::DrawCropped(int32_t x, int32_t y, int32_t frame, uint32_t colour, float x0, float y0,
                             float x1, float y1, int32_t hAlign, int32_t vAlign) {
    const SpriteFrame* stored = GetFrame(frame);
    RenderFrame* target = GetRenderFrame();
    if (!stored || !target) {
        return;
    }
    const ScreenSize screen = Get2DScreenSize();
    int32_t px = VirtualToPixelX(x, screen.width);
    int32_t py = VirtualToPixelY(y, screen.height);
    const int32_t pw = FramePixelWidth(stored->width, screen.width);
    const int32_t ph = FramePixelHeight(stored->height, screen.height);
    // Aligns by the full frame size, so the crop does not affect where the sprite is placed.
    AlignPosition(&px, &py, hAlign, vAlign, pw, ph);
    // The crop corners take the places where Draw passes 0, 0, 1, 1 for the whole frame, so they
    // are fractions of the frame and not pixels. The submitted size stays that of the full frame.
    target->SubmitSprite({SpriteDrawKind::Sprite, px, py, pw, ph, x0, y0, x1, y1, stored->width,
                          stored->height, stored->GetTextureId(), colour});
}
