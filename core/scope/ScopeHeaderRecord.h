#pragma once

#include <cstddef>
#include <cstdint>

// The header at the start of every scope image: {u32 reserved, u32 reserved, u16 not read, u16 scope id, u32
// offset of the resource table (ResourceTableRecord.h) from the image start (0: none)}.
inline constexpr size_t kScopeHeaderSize = 16;
inline constexpr size_t kScopeIdOffset = 10;
inline constexpr size_t kScopeResourceTableOffset = 12;

static_assert(kScopeResourceTableOffset + 4 == kScopeHeaderSize);

// The header of a scene image (kind 3), after the common header: f32 scene value, u32 segment buffer size,
// u32 scene word, i32 segment count (at most 32), u32 chunk sizes [32] (each segment chunk's header plus
// payload size), then u32 segment ids [segment count] (each segment's stream offset in the scene's location).
inline constexpr size_t kSceneValueOffset = 16;
inline constexpr size_t kSceneBufferSizeOffset = 20;
inline constexpr size_t kSceneWordOffset = 24;
inline constexpr size_t kSceneSegmentCountOffset = 28;
inline constexpr size_t kSceneChunkSizesOffset = 32;
inline constexpr int32_t kSceneSegmentCapacity = 32;
inline constexpr size_t kSceneSegmentIdsOffset = kSceneChunkSizesOffset + 4 * kSceneSegmentCapacity;

static_assert(kSceneValueOffset == kScopeHeaderSize);
static_assert(kSceneSegmentCountOffset + 4 == kSceneChunkSizesOffset);

// The header of a segment image (kind 4), after the common header: u32 second info word, u32 first info
// word.
inline constexpr size_t kSegmentInfo2Offset = 16;
inline constexpr size_t kSegmentInfo1Offset = 20;
inline constexpr size_t kSegmentHeaderSize = 24;

static_assert(kSegmentInfo2Offset == kScopeHeaderSize);
static_assert(kSegmentInfo1Offset + 4 == kSegmentHeaderSize);
