#pragma once

#include <cstddef>
#include <cstdint>

// The stored record of the player character (class id 10000). Offsets count from the record start; fields
// not named here are run-time space whose stored bytes are ignored.
namespace main_actor_record {
inline constexpr uint16_t kClassId = 10000;
inline constexpr size_t kStartTransformationOffset = 0x014; // reference, required
inline constexpr size_t kFastGaitThresholdOffset = 0x070;   // f32 units per tick
inline constexpr size_t kMaxGroundSpeedOffset = 0x074;      // f32 units per second
inline constexpr size_t kVibrationCounterOffset = 0x078;    // i32
inline constexpr size_t kContactDamageOffset = 0x07c;       // i32
inline constexpr size_t kStartDelayOffset = 0x080;          // f32 seconds
inline constexpr size_t kDeathBehaviourOffset = 0x090;      // references, 0 = none
inline constexpr size_t kHurtBehaviourOffset = 0x094;
inline constexpr size_t kStartBehaviourOffset = 0x098;
inline constexpr size_t kCharacterOffset = 0x0a0;       // i32 from the record start, required
inline constexpr size_t kShadowOffset = 0x0a4;          // i32 from the record start, 0 = no shadow
inline constexpr size_t kBlinkVisualOffset = 0x0ac;     // reference to a character visual, 0 = none
inline constexpr size_t kBlinkDurationOffset = 0x0b0;   // f32 seconds
inline constexpr size_t kBlinkChanceOffset = 0x0b4;     // u32 percent
inline constexpr size_t kShadowScaleOffset = 0x0b8;     // f32
inline constexpr size_t kBodyWidthOffset = 0x0bc;       // f32
inline constexpr size_t kScorePanelOffset = 0x0c0;      // reference, required
inline constexpr size_t kSceneControllerOffset = 0x0c4; // reference, required
inline constexpr size_t kHitEffectOffset = 0x0c8;       // two references to visuals, 0 = none
inline constexpr size_t kHitEffectCount = 2;
inline constexpr size_t kExtraLifeClientOffset = 0x0d0; // reference to an event client, 0 = none
inline constexpr size_t kRestoreHeightOffset = 0x0d4;   // f32 added to z on a checkpoint restore
inline constexpr size_t kSize = 0x3e4;
static_assert(kRestoreHeightOffset + 4 + 780 == kSize);
} // namespace main_actor_record

// The player's checkpoint record: position, previous position, heading yaw.
namespace main_actor_checkpoint {
inline constexpr size_t kPositionOffset = 0;
inline constexpr size_t kPreviousPositionOffset = 12;
inline constexpr size_t kYawOffset = 24;
inline constexpr size_t kSize = 28;
} // namespace main_actor_checkpoint
