#pragma once

#include <cstddef>
#include <cstdint>

// Resource type 7700, the billboard: {behaviour, reference to the sprite, 8-byte instance, f32 angle in
// turns, f32 width factor, f32 height factor}.
inline constexpr int16_t BillBoardTypeId = 7700;

inline constexpr size_t kBillBoardRecordSize = 28;
inline constexpr size_t kBillBoardSpriteOffset = 4;
inline constexpr size_t kBillBoardAngleOffset = 16;
inline constexpr size_t kBillBoardWidthFactorOffset = 20;
inline constexpr size_t kBillBoardHeightFactorOffset = 24;

static_assert(kBillBoardHeightFactorOffset + 4 == kBillBoardRecordSize);
