/*
 * Lays out one short text in pixels and either draws or measures it. Draw and GetExtent share
 * Walk, so both read the escapes alike and differ in the two callbacks they pass. A drawing
 * position is converted from virtual units once and then stepped in pixels; a measurement is
 * summed in pixels and converted back at the end.
 */
#include "graphics/system2d/VisualString.h"

#include "graphics/sprite/VirtualScreen.h"
#include "graphics/system2d/2DSystem.h"
#include "graphics/system2d/Font.h"
#include "graphics/system3d/Truncate.h"

#include <algorithm>
#include <cstring>

template <typename Glyph, typename LineBreak>
void CVisualString::Walk(Glyph glyph, LineBreak lineBreak) const {
    for (const char* c = text_; *c != '\0'; ++c) {
        if (*c != '\\') {
            // Unsigned, since a plain char above 127 may be negative and would index before the
            // first glyph.
            glyph(static_cast<uint8_t>(*c));
            continue;
        }
        // A lone backslash at the end stops the walk; stepping past it would run over the
        // terminator.
        if (c[1] == '\0') {
            return;
        }
        ++c;
        if (*c == 'n' || *c == 'N') {
            lineBreak();
        } else {
            glyph(static_cast<uint8_t>(*c));
        }
    }
}

void CVisualString::Draw(int32_t x, int32_t y) {
    if (!font_) {
        return;
    }
    const ScreenSize screen = Get2DScreenSize();
    const int32_t start = VirtualToPixelX(x, screen.width);
    int32_t px = start;
    int32_t py = VirtualToPixelY(y, screen.height);
    const std::span<const FontGlyph, kFontGlyphCount> glyphs = font_->GetGlyphs();
    Walk(
        [&](uint8_t code) {
            const int32_t next = glyphs[code].DrawGlyph(px, py, red_, green_, blue_, scale_);
            // The fixed advance is in pixels and ignores both glyph width and scale.
            px = fixedAdvance_ != 0 ? SaturatingAdd(px, fixedAdvance_) : next;
        },
        [&] {
            px = start;
            py = SaturatingAdd(py, LineStep());
        });
}

int32_t CVisualString::GetExtent(int32_t* height, int32_t* width) {
    int32_t lines = 0;
    int32_t widest = 0;
    if (font_) {
        const std::span<const FontGlyph, kFontGlyphCount> glyphs = font_->GetGlyphs();
        lines = font_->GetLineHeight();
        int32_t line = 0;
        Walk(
            [&](uint8_t code) {
                int32_t glyphHeight = 0, glyphWidth = 0;
                glyphs[code].GetGlyphSize(&glyphHeight, &glyphWidth);
                if (fixedAdvance_ != 0) {
                    line = SaturatingAdd(line, fixedAdvance_);
                } else {
                    // Truncated glyph by glyph as in DrawGlyph, so the sum matches the drawn line:
                    // two glyphs 5 pixels wide at scale 1.5 give 7 + 7 = 14, not 15.
                    line = SaturatingAdd(line, scale_ != 1.0f
                                                   ? TruncateToInt32(static_cast<float>(glyphWidth) * scale_)
                                                   : glyphWidth);
                }
            },
            [&] {
                lines = SaturatingAdd(lines, LineStep());
                widest = std::max(widest, line);
                line = 0;
            });
        // The last line has no break after it, so it is compared here.
        widest = std::max(widest, line);
    }
    const ScreenSize screen = Get2DScreenSize();
    *height = PixelToVirtualY(lines, screen.height);
    *width = PixelToVirtualX(widest, screen.width);
    return *width;
}

void CVisualString::SetColour(uint32_t red, uint32_t green, uint32_t blue) {
    red_ = static_cast<uint8_t>(red);
    green_ = static_cast<uint8_t>(green);
    blue_ = static_cast<uint8_t>(blue);
}

const char* CVisualString::SetText(const char* text) {
    if (!text) {
        return nullptr;
    }
    // One byte stays free for the terminator: 150 characters are cut to 99.
    const size_t length = strnlen(text, kBufferSize - 1);
    std::memcpy(text_, text, length);
    text_[length] = '\0';
    return text_ + length + 1;
}

// Needs a font; both callers test font_ first.
int32_t CVisualString::LineStep() const {
    return SaturatingAdd(font_->GetLineHeight(), font_->GetLineGap());
}
