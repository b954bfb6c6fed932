#pragma once

#include <cstddef>
#include <cstdint>

// Resource type 7500, the emitter: {behaviour, reference to the particle sprite, 8-byte instance, reference
// to the target environment, clock word, u8 start red, green, blue, u8 end red, green, blue, 2 bytes, i32
// rate, f32 spawn accumulator, u32, f32 minimum and maximum elevation (turns from local +z), u32, f32 disc
// radius, f32 lifetime base and spread, f32 speed base and spread, f32 spin base and spread, i32 end size,
// u32, i32 start size, 12 bytes, u8 burst flag, 3 bytes, f32 emitter value}.
inline constexpr int16_t EmitterTypeId = 7500;

inline constexpr size_t kEmitterRecordSize = 116;
inline constexpr size_t kEmitterSpriteOffset = 4;
inline constexpr size_t kEmitterTargetOffset = 16;
inline constexpr size_t kEmitterStartColourOffset = 24; // red, green, blue
inline constexpr size_t kEmitterEndColourOffset = 27;   // red, green, blue
inline constexpr size_t kEmitterRateOffset = 32;
inline constexpr size_t kEmitterAccumulatorOffset = 36;
inline constexpr size_t kEmitterMinElevationOffset = 44;
inline constexpr size_t kEmitterMaxElevationOffset = 48;
inline constexpr size_t kEmitterRadiusOffset = 56;
inline constexpr size_t kEmitterLifetimeBaseOffset = 60;
inline constexpr size_t kEmitterLifetimeSpreadOffset = 64;
inline constexpr size_t kEmitterSpeedBaseOffset = 68;
inline constexpr size_t kEmitterSpeedSpreadOffset = 72;
inline constexpr size_t kEmitterSpinBaseOffset = 76;
inline constexpr size_t kEmitterSpinSpreadOffset = 80;
inline constexpr size_t kEmitterEndSizeOffset = 84;
inline constexpr size_t kEmitterStartSizeOffset = 92;
inline constexpr size_t kEmitterBurstOffset = 108;
inline constexpr size_t kEmitterValueOffset = 112;

static_assert(kEmitterValueOffset + 4 == kEmitterRecordSize);
