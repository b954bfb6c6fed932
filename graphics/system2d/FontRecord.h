#pragma once

#include <cstddef>
#include <cstdint>

// Resource type 6008, the font: {behaviour, glyph array word, reference to the sprite, i32 line height in
// 1/256 of the screen height, i32 line gap in pixels}.
inline constexpr int16_t FontTypeId = 6008;

inline constexpr size_t kFontRecordSize = 20;
inline constexpr size_t kFontSpriteOffset = 8;
inline constexpr size_t kFontLineHeightOffset = 12;
inline constexpr size_t kFontLineGapOffset = 16;

static_assert(kFontLineGapOffset + 4 == kFontRecordSize);
