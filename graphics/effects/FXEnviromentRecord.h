#pragma once

#include <cstddef>
#include <cstdint>

// Resource type 7000, the environment effect: {behaviour, u32 pool word (low 16 bits the pool's offset from
// the record start, high 16 bits the pool size), u32 index word (low 16 bits the index array's offset), i32
// pool size, i32 live count, clock word, u32, f32 drag, f32 gravity, u32 menu clock flag, i32 active flag}.
// The record reserves a pool of 84-byte particles and an index array of one word per particle.
inline constexpr int16_t FXEnviromentTypeId = 7000;

inline constexpr size_t kFXEnviromentRecordSize = 44;
inline constexpr size_t kFXEnviromentPoolWordOffset = 4;
inline constexpr size_t kFXEnviromentIndexWordOffset = 8;
inline constexpr size_t kFXEnviromentPoolSizeOffset = 12;
inline constexpr size_t kFXEnviromentDragOffset = 28;
inline constexpr size_t kFXEnviromentGravityOffset = 32;
inline constexpr size_t kFXEnviromentMenuClockOffset = 36;
inline constexpr size_t kFXEnviromentActiveOffset = 40;
inline constexpr size_t kFXEnviromentParticleSize = 84;
inline constexpr size_t kFXEnviromentIndexEntrySize = 4;

static_assert(kFXEnviromentActiveOffset + 4 == kFXEnviromentRecordSize);
