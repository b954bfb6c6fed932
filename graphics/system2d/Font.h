#pragma once

#include "core/resource/ResourceObject.h"
#include "graphics/system2d/FontRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class CPSXSprite;

// The glyph of one character code: the first word of a sprite frame (the texture id in its low half) and the
// frame's size in texels of the 512 x 256 screen. A glyph of no size draws nothing.
struct FontGlyph {
    uint32_t word = 0;
    int16_t height = 0;
    int16_t width = 0;

    // Draws the glyph with its top left at pixel (x, y), its pixel size times scale truncated, in the colour
    // of the channels' low bytes (SpriteDraw); returns x after the glyph, drawn or not.
    int32_t DrawGlyph(int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue, float scale) const;
    // The glyph's size in pixels.
    void GetGlyphSize(int32_t* height, int32_t* width) const;
};

inline constexpr size_t kFontGlyphCount = 256;

class IFont {
public:
    virtual ~IFont() = default;
    virtual std::span<const FontGlyph, kFontGlyphCount> GetGlyphs() const = 0;
    virtual int32_t GetLineHeight() const = 0;
    virtual int32_t GetLineGap() const = 0;
};

// Resource type 6008 (layout in FontRecord.h). The glyphs are the sprite's frames 0..255; codes
// past the sprite's frames have empty glyphs.
class C2DFont final : public CResourceObject, public IFont {
public:
    // Null with the reason when the record does not fit the image.
    static C2DFont* Build(const ResourceConstruction& construction, std::string& error);

    C2DFont(uint32_t spriteReference, int32_t storedLineHeight, int32_t lineGap)
        : spriteReference_(spriteReference), lineHeight_(storedLineHeight), lineGap_(lineGap) {}

    // Resolves the sprite, builds the glyphs and turns the line height into pixels of the current screen.
    void Link(const ResourceConstruction& construction) override;

    std::span<const FontGlyph, kFontGlyphCount> GetGlyphs() const override { return glyphs_; }
    int32_t GetLineHeight() const override { return lineHeight_; }
    int32_t GetLineGap() const override { return lineGap_; }

private:
    uint32_t spriteReference_;
    int32_t lineHeight_;
    int32_t lineGap_;
    std::array<FontGlyph, kFontGlyphCount> glyphs_{};
};
