#pragma once

#include <cstddef>
#include <cstdint>

// A collision quadtree node: {f32 min x, min y, max x, max y, four optional child references (low x high y,
// high x high y, low x low y, high x low y), optional leaf list reference}. References count from the mesh's
// relocation base.
inline constexpr size_t kQuadNodeSize = 36;
inline constexpr size_t kQuadNodeMinXOffset = 0;
inline constexpr size_t kQuadNodeMinYOffset = 4;
inline constexpr size_t kQuadNodeMaxXOffset = 8;
inline constexpr size_t kQuadNodeMaxYOffset = 12;
inline constexpr size_t kQuadNodeChildrenOffset = 16; // four references
inline constexpr size_t kQuadNodeLeafOffset = 32;

static_assert(kQuadNodeChildrenOffset + 4 * 4 == kQuadNodeLeafOffset);
static_assert(kQuadNodeLeafOffset + 4 == kQuadNodeSize);

// A leaf list: {u32 entry count, reference to the entry array}.
inline constexpr size_t kQuadLeafListSize = 8;
inline constexpr size_t kQuadLeafListCountOffset = 0;
inline constexpr size_t kQuadLeafListEntriesOffset = 4;

static_assert(kQuadLeafListEntriesOffset + 4 == kQuadLeafListSize);

// A leaf entry: {i16 id, i16 triangle count, reference to the surface record, reference to the triangle index
// array of i16 indices into the surface's triangle table}.
inline constexpr size_t kQuadLeafEntrySize = 12;
inline constexpr size_t kQuadLeafEntryIdOffset = 0;
inline constexpr size_t kQuadLeafEntryTriangleCountOffset = 2;
inline constexpr size_t kQuadLeafEntrySurfaceOffset = 4;
inline constexpr size_t kQuadLeafEntryTrianglesOffset = 8;
inline constexpr size_t kQuadLeafTriangleSize = 2;

static_assert(kQuadLeafEntryTrianglesOffset + 4 == kQuadLeafEntrySize);
