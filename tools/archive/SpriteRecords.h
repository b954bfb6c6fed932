#pragma once

#include "tools/archive/RecordBuilder.h"

#include <cstdint>
#include <vector>

// Record builders of sprites (2002) and fonts (6008).
namespace archive {

inline constexpr int16_t SpriteTypeId = 2002;
inline constexpr int16_t FontTypeId = 6008;

// One frame: its texture and size in texels of the 512 x 256 screen.
struct SpriteFrameData {
    uint16_t textureId = 0;
    uint8_t width = 0;
    uint8_t height = 0;
};

// The 16-byte sprite record {behaviour, engine word, u8 attribute, 3 bytes, offset of the frame list}, then
// the frame list {u16, u16 count, offset of the frame table}, the table of frame offsets and the 8-byte
// frames {u16 texture id, 4 bytes, u8 width, u8 height}; offsets count from the record start.
RecordBuilder SpriteRecord(uint8_t attribute, const std::vector<SpriteFrameData>& frames);

// {behaviour, glyph word, reference to the sprite, i32 line height in 1/256 of the screen height, i32 line
// gap in pixels}.
RecordBuilder FontRecord(Reference sprite, int32_t lineHeight, int32_t lineGap);

} // namespace archive
