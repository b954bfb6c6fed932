#pragma once

#include <cstddef>
#include <cstdint>

// Resource type 2002, the sprite: {behaviour, engine word, u8 attribute, 3 bytes, reference to the frame
// list}. The frame list {u16, u16 frame count, reference to the array of frame references} and its frames
// {u16 texture id, 4 bytes, u8 width, u8 height} are reached by offsets from the record start below 0xFFFFF.
inline constexpr int16_t SpriteTypeId = 2002;

inline constexpr size_t kSpriteRecordSize = 16;
inline constexpr size_t kSpriteAttributeOffset = 8;
inline constexpr size_t kSpriteFrameListOffset = 12;

static_assert(kSpriteFrameListOffset + 4 == kSpriteRecordSize);

inline constexpr size_t kSpriteFrameListSize = 8;
inline constexpr size_t kSpriteFrameListCountOffset = 2;
inline constexpr size_t kSpriteFrameListTableOffset = 4;

static_assert(kSpriteFrameListTableOffset + 4 == kSpriteFrameListSize);

// One entry of the frame table: the frame's offset.
inline constexpr size_t kSpriteFrameTableEntrySize = 4;

inline constexpr size_t kSpriteFrameSize = 8;
inline constexpr size_t kSpriteFrameWordOffset = 0; // the texture id in its low half
inline constexpr size_t kSpriteFrameWidthOffset = 6;
inline constexpr size_t kSpriteFrameHeightOffset = 7;

static_assert(kSpriteFrameHeightOffset + 1 == kSpriteFrameSize);
