/*
 * Turns a sprite's frames into a table of glyphs indexed by character code and submits single
 * glyphs to the render frame. Build keeps only the sprite reference and the stored numbers; Link
 * then fills the table and needs the 2D system for the screen height. Drawing reads the screen
 * size again for every glyph.
 */
#include "graphics/system2d/Font.h"

#include "core/resource/Resolve.h"
#include "foundation/util/ObjectArena.h"
#include "graphics/RenderFrame.h"
#include "graphics/sprite/Sprite.h"
#include "graphics/sprite/VirtualScreen.h"
#include "graphics/system2d/2DSystem.h"
#include "graphics/system3d/Truncate.h"

#include <algorithm>

void FontGlyph::GetGlyphSize(int32_t* pixelHeight, int32_t* pixelWidth) const {
    const ScreenSize screen = Get2DScreenSize();
    *pixelWidth = FramePixelWidth(width, screen.width);
    *pixelHeight = FramePixelHeight(height, screen.height);
}

int32_t FontGlyph::DrawGlyph(int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue,
                             float scale) const {
    int32_t pixelHeight = 0, pixelWidth = 0;
    GetGlyphSize(&pixelHeight, &pixelWidth);
    // Sized in two truncating steps: 8 texels on a screen 640 pixels wide give 640 * 8 / 512 = 10,
    // and scale 1.25 turns that into 12, not 12.5.
    const int32_t w = TruncateToInt32(static_cast<float>(pixelWidth) * scale);
    const int32_t h = TruncateToInt32(static_cast<float>(pixelHeight) * scale);
    if (RenderFrame* target = GetRenderFrame()) {
        // The masks keep a channel out of its neighbours: 256 packs as 0.
        const uint32_t colour = static_cast<uint32_t>(red & 255) << 16 |
                                static_cast<uint32_t>(green & 255) << 8 | static_cast<uint32_t>(blue & 255);
        target->SubmitSprite({SpriteDrawKind::Glyph, x, y, w, h, 0.0f, 0.0f, 1.0f, 1.0f, width, height,
                              static_cast<uint16_t>(word), colour});
    }
    return SaturatingAdd(x, w);
}

C2DFont* C2DFont::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView record = construction.record;
    if (!record.Has(0, kFontRecordSize)) {
        error = "font record outside the image";
        return nullptr;
    }
    return construction.arena->New<C2DFont>(record.U32(kFontSpriteOffset), record.I32(kFontLineHeightOffset),
                                            record.I32(kFontLineGapOffset));
}

void C2DFont::Link(const ResourceConstruction& construction) {
    if (const CPSXSprite* sprite =
            ResolveAs<CPSXSprite>(construction.resolver, spriteReference_, "C2DFont")) {
        const std::span<const SpriteFrame> frames = sprite->GetFrameList();
        const size_t count = std::min(frames.size(), kFontGlyphCount);
        for (size_t code = 0; code < count; ++code) {
            // FontGlyph holds height before width, the reverse of SpriteFrame.
            glyphs_[code] = {frames[code].word, frames[code].height, frames[code].width};
        }
    }
    // Overwrites the stored value, so a second Link would scale it again: 16 on a screen 240
    // pixels high becomes 240 * 16 / 256 = 15.
    lineHeight_ = ScaleDivide(Get2DScreenSize().height, lineHeight_, 256);
}
