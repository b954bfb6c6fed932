#pragma once

#include <cstddef>
#include <cstdint>

// Resource types 9004-9007, the animated values: {behaviour, u32 keys word (low 16 bits the key array's
// offset from the record start, high 16 bits the key count; 0 = no keys), i32 key count, f32 value scale (not
// in the bool record)}, keys of {f32 time (ascending), 32-bit value}.
inline constexpr int16_t AnimatedBoolTypeId = 9004;
inline constexpr int16_t AnimatedIntegerTypeId = 9005;
inline constexpr int16_t AnimatedFloatTypeId = 9006;
inline constexpr int16_t AnimatedDoubleTypeId = 9007;

inline constexpr size_t kAnimatedKeysWordOffset = 4;
inline constexpr size_t kAnimatedKeyCountOffset = 8;
inline constexpr size_t kAnimatedScaleOffset = 12;
inline constexpr size_t kAnimatedBoolRecordSize = 12;
inline constexpr size_t kAnimatedScaledRecordSize = 16;

static_assert(kAnimatedKeyCountOffset + 4 == kAnimatedBoolRecordSize);
static_assert(kAnimatedScaleOffset + 4 == kAnimatedScaledRecordSize);

inline constexpr size_t kAnimatedKeySize = 8;
inline constexpr size_t kAnimatedKeyTimeOffset = 0;
inline constexpr size_t kAnimatedKeyValueOffset = 4;

static_assert(kAnimatedKeyValueOffset + 4 == kAnimatedKeySize);
