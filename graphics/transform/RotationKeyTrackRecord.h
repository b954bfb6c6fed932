#pragma once

#include <cstddef>
#include <cstdint>

// The rotation track field that records embed: {u16 key count, u16 flags (bit 0 looping), i32 offset of the
// keys from the record start}. Each key holds its unit quaternion as four signed bytes / 128 (x in bits
// 24-31, y 16-23, z 8-15, w 0-7) and, in its blend word, the interpolation data towards the next key: bits
// 0-9 the angle in turns x 2048, bits 10-20 the signed cosine x 1024, bits 21-31 1/sine x 128.
inline constexpr size_t kRotationTrackFieldSize = 8;
inline constexpr size_t kRotationTrackCountOffset = 0;
inline constexpr size_t kRotationTrackFlagsOffset = 2;
inline constexpr size_t kRotationTrackKeysOffset = 4;

static_assert(kRotationTrackKeysOffset + 4 == kRotationTrackFieldSize);

inline constexpr size_t kRotationKeySize = 8;
inline constexpr size_t kRotationKeyQuaternionOffset = 0;
inline constexpr size_t kRotationKeyBlendOffset = 4;

static_assert(kRotationKeyBlendOffset + 4 == kRotationKeySize);

// Bit positions of the quaternion word's signed bytes.
inline constexpr int kRotationKeyXShift = 24;
inline constexpr int kRotationKeyYShift = 16;
inline constexpr int kRotationKeyZShift = 8;
inline constexpr int kRotationKeyWShift = 0;

// The blend word's fields.
inline constexpr int kRotationKeyAngleBits = 10;
inline constexpr int kRotationKeyCosineShift = 10;
inline constexpr int kRotationKeyCosineBits = 11;
inline constexpr int kRotationKeyInverseSineShift = 21;
inline constexpr int kRotationKeyInverseSineBits = 11;

static_assert(kRotationKeyCosineShift == kRotationKeyAngleBits);
static_assert(kRotationKeyInverseSineShift == kRotationKeyCosineShift + kRotationKeyCosineBits);
static_assert(kRotationKeyInverseSineShift + kRotationKeyInverseSineBits == 32);
