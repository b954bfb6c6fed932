#pragma once

#include "tests/graphics/VisualFixture.h"

#include "graphics/system2d/Font.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/SpriteRecords.h"

namespace visuals_test {

// A font over a sprite of 128 frames (codes 0..127; the rest have no frame): frame c has texture id 1000 + c,
// a width of 8, 16, 24 or 32 texels (c % 4) and a height of 16 texels, which on the 640 x 480 screen is
// 10, 20, 30 or 40 by 30 pixels. Line height 16/256 of the screen (30 pixels), line gap 4 pixels.
class FontFixture : public VisualFixture {
protected:
    static constexpr int32_t kLineHeight = 30;
    static constexpr int32_t kLineGap = 4;

    static int32_t GlyphWidth(char c) { return 10 * (c % 4 + 1); }

    C2DFont* LoadFont(int32_t lineGap = kLineGap) {
        std::vector<archive::SpriteFrameData> frames;
        for (int code = 0; code < 128; ++code) {
            frames.push_back(
                {static_cast<uint16_t>(1000 + code), static_cast<uint8_t>(8 * (code % 4 + 1)), 16});
        }
        archive::ScopeImageBuilder image(kScopeId);
        image.AddRecord(TransformationTypeId, archive::TransformationRecord({}));
        image.AddRecord(SpriteTypeId, archive::SpriteRecord(0, frames));
        image.AddRecord(FontTypeId, archive::FontRecord({1}, 16, lineGap));
        return Entry<C2DFont>(Load(image), 2);
    }
};

} // namespace visuals_test
