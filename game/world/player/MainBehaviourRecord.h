#pragma once

#include <cstddef>
#include <cstdint>

// The stored records of the player behaviours. Offsets count from the record start, which is also the base
// of the self-relative table offsets. Every record but the random one starts with the base part; the
// on-ground and fall parts follow it, the walk, aim and jump parts follow those. Fields not named here are
// run-time space.
namespace main_behaviour_record {
inline constexpr size_t kStepHeightOffset = 0x0c;    // f32 given to the body state on entry
inline constexpr size_t kHeadHeightOffset = 0x10;    // f32 given to the body state on entry
inline constexpr size_t kFootstepTableOffset = 0x18; // u16 offset of u32 references, 0 = no table
inline constexpr size_t kFootstepCountOffset = 0x1a; // u16
inline constexpr size_t kClipOffset = 0x20;          // i16 clip played on entry
inline constexpr size_t kRestartOffset = 0x24;       // i32 nonzero: the clip starts at phase 0
inline constexpr size_t kLoopOffset = 0x28;          // i32 nonzero: the animation ramp wraps
inline constexpr size_t kVelocityScaleOffset = 0x2c; // f32 scale of ground movement
inline constexpr size_t kGuardOffset = 0x30;         // i32 guard flag given to the player on entry
inline constexpr size_t kCrossOffset = 0x34;         // references to behaviours, 0 = none
inline constexpr size_t kCircleOffset = 0x38;
inline constexpr size_t kTriangleOffset = 0x3c;
inline constexpr size_t kSquareOffset = 0x40;
inline constexpr size_t kStickOffset = 0x44;
inline constexpr size_t kCircleEventOffset = 0x48; // reference to an event client, 0 = none
inline constexpr size_t kSize = 0x4c;
} // namespace main_behaviour_record

namespace on_ground_behaviour_record {
inline constexpr size_t kFallOffset = 0x4c;           // reference: the ground fell away
inline constexpr size_t kGripOffset = 0x50;           // f32 0..1
inline constexpr size_t kStepDownHeightOffset = 0x54; // f32 largest drop that still snaps to the ground
inline constexpr size_t kSize = 0x58;
} // namespace on_ground_behaviour_record

// Class id 10004. Speeds are stored per second.
namespace grnd_move_behaviour_record {
inline constexpr uint16_t kClassId = 10004;
inline constexpr size_t kUpperSpeedOffset = 0x5c;
inline constexpr size_t kLowerSpeedOffset = 0x60;
inline constexpr size_t kTurnRateOffset = 0x64;
inline constexpr size_t kAccelerationOffset = 0x68; // f32 per tick per tick
inline constexpr size_t kDecelerationOffset = 0x6c;
inline constexpr size_t kReleaseOffset = 0x70; // references to behaviours, 0 = none
inline constexpr size_t kFasterOffset = 0x74;
inline constexpr size_t kSlowerOffset = 0x78;
inline constexpr size_t kCycleIdleOffset = 0x7c;
inline constexpr size_t kCycleSlowOffset = 0x80;
inline constexpr size_t kCycleFastOffset = 0x84;
inline constexpr size_t kSize = 0x88;
static_assert(kCycleFastOffset + 4 == kSize);
} // namespace grnd_move_behaviour_record

// Class id 10005.
namespace aim_behaviour_record {
inline constexpr uint16_t kClassId = 10005;
inline constexpr size_t kTurnRateOffset = 0x58;
inline constexpr size_t kProjectileEventOffset = 0x5c; // reference to the projectile event, 0 = none
inline constexpr size_t kSize = 0xb4;
} // namespace aim_behaviour_record

// Class id 10002. Gravity and the falling-speed limit are stored per second.
namespace fall_behaviour_record {
inline constexpr uint16_t kClassId = 10002;
inline constexpr size_t kGripOffset = 0x50;
inline constexpr size_t kGravityOffset = 0x54;
inline constexpr size_t kFallSpeedOffset = 0x58;
inline constexpr size_t kTurnRateOffset = 0x5c;
inline constexpr size_t kAccelerationOffset = 0x60;
inline constexpr size_t kDecelerationOffset = 0x64;
inline constexpr size_t kLandingEventOffset = 0x68;   // reference to an event client, 0 = none
inline constexpr size_t kAfterAnimationOffset = 0x6c; // references to behaviours, 0 = none
inline constexpr size_t kLandStillOffset = 0x70;
inline constexpr size_t kLandSlowOffset = 0x74;
inline constexpr size_t kLandFastOffset = 0x78;
inline constexpr size_t kBounceOffset = 0x7c;
inline constexpr size_t kSize = 0x80;
static_assert(kBounceOffset + 4 == kSize);
} // namespace fall_behaviour_record

// Class id 10001: the fall record, then the jump's own part.
namespace jump_behaviour_record {
inline constexpr uint16_t kClassId = 10001;
inline constexpr size_t kHeightsOffset = 0x84;      // 3 x f32, by language index
inline constexpr size_t kWindowStartOffset = 0x94;  // i32 percent of the flight time
inline constexpr size_t kWindowEndOffset = 0x98;    // i32 percent of the flight time
inline constexpr size_t kStandingClipOffset = 0xa4; // i16
inline constexpr size_t kMovingClipOffset = 0xa6;   // i16
inline constexpr size_t kHeightCount = 3;
inline constexpr size_t kSize = 0xb0;
} // namespace jump_behaviour_record

// Class id 10006: a table of {u32 weight in percent, reference to a behaviour}.
namespace random_behaviour_record {
inline constexpr uint16_t kClassId = 10006;
inline constexpr size_t kTableOffset = 0x08; // u16 offset of the table
inline constexpr size_t kCountOffset = 0x0a; // u16
inline constexpr size_t kSize = 0x10;
inline constexpr size_t kEntryWeight = 0x00;
inline constexpr size_t kEntryBehaviour = 0x04;
inline constexpr size_t kEntrySize = 8;
} // namespace random_behaviour_record
