#pragma once

#include <cstddef>
#include <cstdint>

// The spline path field that records embed: {u16 point count, u16 flags (bit 0 closed), i32 offset of the
// points from the record start}; points are f32 x, y, z.
inline constexpr size_t kSplinePathFieldSize = 8;
inline constexpr size_t kSplinePathCountOffset = 0;
inline constexpr size_t kSplinePathFlagsOffset = 2;
inline constexpr size_t kSplinePathPointsOffset = 4;
inline constexpr size_t kSplinePathPointSize = 12;

static_assert(kSplinePathPointsOffset + 4 == kSplinePathFieldSize);
