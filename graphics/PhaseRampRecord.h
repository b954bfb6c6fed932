#pragma once

#include <cstddef>
#include <cstdint>

// The phase ramp that records embed: {f32 duration, f32 inverse duration, i32 mode, f32 phase, f32 overflow}.
inline constexpr size_t kPhaseRampRecordSize = 20;
inline constexpr size_t kPhaseRampDurationOffset = 0;
inline constexpr size_t kPhaseRampInverseDurationOffset = 4;
inline constexpr size_t kPhaseRampModeOffset = 8;
inline constexpr size_t kPhaseRampPhaseOffset = 12;
inline constexpr size_t kPhaseRampOverflowOffset = 16;

static_assert(kPhaseRampOverflowOffset + 4 == kPhaseRampRecordSize);
