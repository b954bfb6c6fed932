#pragma once

#include <cstddef>
#include <cstdint>

// The stored records of the state-actor behaviours (class ids 10303-10310). Every one starts with the base
// record; each class's own fields follow at kDerivedOffset. Tables are {u16 offset from the record start,
// u16 count}.
namespace behavior_record {
inline constexpr size_t kAnimationIndexOffset = 0x04;   // i32, negative = none
inline constexpr size_t kDifficultyValuesOffset = 0x08; // 3 x u32, one per difficulty
inline constexpr size_t kTimeoutOffset = 0x14;          // f32 seconds
inline constexpr size_t kTransitionsOffset = 0x18;      // table of TransitionEntry
inline constexpr size_t kClientOffset = 0x1C;           // reference, 0 = none
inline constexpr size_t kRampFlagOffset = 0x20;         // i32: Begin re-initialises the animation ramp
inline constexpr size_t kSoundSequenceOffset = 0x24;    // embedded sound sequence, 20 bytes
inline constexpr size_t kTrackedActorOffset = 0x38;     // reference, 0 = none
inline constexpr size_t kReleaseFlagOffset = 0x3C;      // i32 option: release carried objects
inline constexpr size_t kKillFlagOffset = 0x40;         // i32
inline constexpr size_t kCollisionModeOffset = 0x44;    // i32
inline constexpr size_t kStateWordBOffset = 0x48;       // u32
inline constexpr size_t kStateWordCOffset = 0x4C;       // u32
inline constexpr size_t kFlickerFlagOffset = 0x50;      // i32
inline constexpr size_t kReverseFlagOffset = 0x54;      // i32
inline constexpr size_t kEnterMessagesOffset = 0x58;    // table of EnterMessageEntry
inline constexpr size_t kDerivedOffset = 0x78;          // 0x5C-0x77 run-time room
inline constexpr size_t kDifficultyCount = 3;

// Transition entry: {u32 event value, u32 reference to the target behaviour, u32 parameter}.
inline constexpr size_t kTransitionSize = 12;
inline constexpr size_t kTransitionEventOffset = 0;
inline constexpr size_t kTransitionTargetOffset = 4;
inline constexpr size_t kTransitionParamOffset = 8;

// Enter-message entry: {u32 reference to the target client (0 = none), u32 message id, u32 p1}.
inline constexpr size_t kEnterMessageSize = 12;
inline constexpr size_t kEnterMessageTargetOffset = 0;
inline constexpr size_t kEnterMessageIdOffset = 4;
inline constexpr size_t kEnterMessageParamOffset = 8;
} // namespace behavior_record

// The tracking behaviours (10303 follow, 10304 guard).
namespace tracking_behavior_record {
inline constexpr size_t kTargetOffset = 0x78;        // reference
inline constexpr size_t kAnchorBoxOffset = 0x7C;     // 6 x f32: min x, y, z, max x, y, z
inline constexpr size_t kAnchorOffset = 0x94;        // reference to a transformation
inline constexpr size_t kHalfTurnSpeedOffset = 0x98; // f32
inline constexpr size_t kHalfTurnRateOffset = 0x9C;  // f32 turns per second
inline constexpr size_t kZeroErrorRateOffset = 0xA0; // f32 turns per second
inline constexpr size_t kFarDistanceOffset = 0xA4;   // f32
inline constexpr size_t kNearDistanceOffset = 0xA8;  // f32
inline constexpr size_t kSize = 0xBC;                // 0xAC-0xBB run-time room
} // namespace tracking_behavior_record

namespace follow_behavior_record {
inline constexpr uint16_t kClassId = 10303;
inline constexpr size_t kSpeedsOffset = 0xBC; // 3 x f32 per difficulty
inline constexpr size_t kSize = 0xCC;
} // namespace follow_behavior_record

namespace guard_behavior_record {
inline constexpr uint16_t kClassId = 10304;
inline constexpr size_t kGuardedOffset = 0xBC;        // reference
inline constexpr size_t kChaseSpeedsOffset = 0xC0;    // 3 x f32 per difficulty
inline constexpr size_t kReturnSpeedsOffset = 0xCC;   // 3 x f32 per difficulty
inline constexpr size_t kGuardDistanceOffset = 0xD8;  // f32
inline constexpr size_t kAlignmentLimitOffset = 0xDC; // f32
inline constexpr size_t kSize = 0xE8;
} // namespace guard_behavior_record

namespace aim_behavior_record {
inline constexpr uint16_t kClassId = 10305;
inline constexpr size_t kTargetOffset = 0x78;           // reference
inline constexpr size_t kHalfTurnRateOffset = 0x7C;     // f32
inline constexpr size_t kZeroErrorRateOffset = 0x80;    // f32
inline constexpr size_t kProjectileSpeedsOffset = 0x84; // 3 x f32 per difficulty
inline constexpr size_t kFarDistanceOffset = 0x94;      // f32
inline constexpr size_t kNearDistanceOffset = 0x98;     // f32
inline constexpr size_t kSize = 0xB0;
} // namespace aim_behavior_record

namespace shoot_behavior_record {
inline constexpr uint16_t kClassId = 10306;
inline constexpr size_t kTargetOffset = 0x78;           // reference
inline constexpr size_t kProjectileOffset = 0x7C;       // reference to a character visual
inline constexpr size_t kLargestRateOffset = 0x80;      // f32 turns per second
inline constexpr size_t kSmallestRateOffset = 0x84;     // f32 turns per second
inline constexpr size_t kProjectileSpeedsOffset = 0x88; // 3 x f32 per difficulty
inline constexpr size_t kShotPhaseOffset = 0x98;        // f32 0..1
inline constexpr size_t kFarDistanceOffset = 0x9C;      // f32
inline constexpr size_t kNearDistanceOffset = 0xA0;     // f32
inline constexpr size_t kBoneOffset = 0xA4;             // i32 part of the main character
inline constexpr size_t kAimHeightOffset = 0xA8;        // f32
inline constexpr size_t kArcOffset = 0xAC;              // f32
inline constexpr size_t kSize = 0xC8;
} // namespace shoot_behavior_record

namespace anim_play_behavior_record {
inline constexpr uint16_t kClassId = 10307;
inline constexpr size_t kSize = 0x78;
} // namespace anim_play_behavior_record

namespace spline_play_behavior_record {
inline constexpr uint16_t kClassId = 10308;
inline constexpr size_t kPathTimeOffset = 0x78;    // f32 seconds per pass, negative = backwards
inline constexpr size_t kRestartFlagOffset = 0x7C; // i32
inline constexpr size_t kPathOffset = 0x80;        // reference to a transformation
inline constexpr size_t kSize = 0x84;
} // namespace spline_play_behavior_record

namespace flee_behavior_record {
inline constexpr uint16_t kClassId = 10309;
inline constexpr size_t kThreatOffset = 0x78;        // reference
inline constexpr size_t kAreaBoxOffset = 0x7C;       // 6 x f32 relative to the anchor position
inline constexpr size_t kAnchorOffset = 0x94;        // reference to a transformation
inline constexpr size_t kSpeedsOffset = 0x98;        // 3 x f32 per difficulty
inline constexpr size_t kHalfTurnSpeedOffset = 0xA4; // f32
inline constexpr size_t kHalfTurnRateOffset = 0xA8;  // f32
inline constexpr size_t kZeroErrorRateOffset = 0xAC; // f32
inline constexpr size_t kFarDistanceOffset = 0xB0;   // f32
inline constexpr size_t kNearDistanceOffset = 0xB4;  // f32
inline constexpr size_t kInnerRatioOffset = 0xB8;    // f32, 0 = no inner circle
inline constexpr size_t kSize = 0xD4;
} // namespace flee_behavior_record

namespace play_anim_then_move_behavior_record {
inline constexpr uint16_t kClassId = 10310;
inline constexpr size_t kMoveOffsetOffset = 0x78; // Vector3 in the actor's own frame
inline constexpr size_t kSize = 0x90;
} // namespace play_anim_then_move_behavior_record

static_assert(behavior_record::kEnterMessagesOffset + 4 <= behavior_record::kDerivedOffset);
static_assert(tracking_behavior_record::kNearDistanceOffset + 4 <= tracking_behavior_record::kSize);
static_assert(shoot_behavior_record::kArcOffset + 4 <= shoot_behavior_record::kSize);
static_assert(spline_play_behavior_record::kPathOffset + 4 == spline_play_behavior_record::kSize);
static_assert(play_anim_then_move_behavior_record::kMoveOffsetOffset + 24 ==
              play_anim_then_move_behavior_record::kSize);
