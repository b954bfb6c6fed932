#pragma once

#include <cstddef>
#include <cstdint>

// The stored record of the simple state actor (class id 10300) and its states. Every offset inside it counts
// from the actor record's start (0 = none); references resolve through the loading scope. Fields not named
// here are run-time space.
namespace simple_state_actor_record {
inline constexpr uint16_t kClassId = 10300;
inline constexpr size_t kPreviousStateOffset = 0x018;  // i32; -2 restarts
inline constexpr size_t kHealthOffset = 0x020;         // i32, the starting and maximum health
inline constexpr size_t kAnimationStartOffset = 0x028; // f32 percent
inline constexpr size_t kPathStartOffset = 0x02C;      // f32 percent
inline constexpr size_t kCharacterOffset = 0x038;      // u32 offset of the character, required
inline constexpr size_t kPathOffset = 0x03C;           // reference to a transformation, required
inline constexpr size_t kPathRampOffset = 0x04C;       // 20-byte phase ramp; its duration is stored
inline constexpr size_t kAnimationRampOffset = 0x060;  // 20-byte phase ramp; its duration is stored
inline constexpr size_t kStateTableOffset = 0x0B8;     // u16 offset + u16 count of state records
inline constexpr size_t kKillOnUnloadOffset = 0x0C0;   // i32
inline constexpr size_t kHoldAtWrapOffset = 0x0C4;     // i32
inline constexpr size_t kClientInfoOffset = 0x0C8;     // 40-byte client node; its window is stored
inline constexpr size_t kDeathCharacterOffset = 0x2D0; // u32 offset of a character, 0 = none
inline constexpr size_t kSoundSequenceOffset = 0x2D4;  // 20-byte sound sequence
inline constexpr size_t kDamageKindOffset = 0x2EC;     // i32, 0: touches send TouchDamageMessage
inline constexpr size_t kCheckpointFlagOffset = 0x2F0; // i32
inline constexpr size_t kCheckpointWordOffset = 0x2F4; // i32
inline constexpr size_t kInactiveOffset = 0x2FC;       // i32
inline constexpr size_t kSize = 0x304;
static_assert(kClientInfoOffset + 40 == 0x0F0);
} // namespace simple_state_actor_record

// SimpleStateRecord: one state.
namespace simple_state_record {
inline constexpr size_t kAnimationIndexOffset = 0x00;     // i32, < 0: not drawn, no logic shape
inline constexpr size_t kPathLoopCountOffset = 0x04;      // i32
inline constexpr size_t kPathDurationOffset = 0x08;       // f32
inline constexpr size_t kAnimationLoopCountOffset = 0x0C; // i32
inline constexpr size_t kAnimationDurationOffset = 0x10;  // f32, <= 0: the animation ramp stands
inline constexpr size_t kTimeoutOffset = 0x14;            // f32
inline constexpr size_t kTouchDamageOffset = 0x18;        // i32, > 0: touch damage
inline constexpr size_t kPushStrengthOffset = 0x1C;       // f32
inline constexpr size_t kFlagsOffset = 0x20;              // u32 SimpleStateFlags
inline constexpr size_t kSoundSequenceOffset = 0x24;      // 20-byte sound sequence
inline constexpr size_t kTransitionsOffset = 0x38;        // u16 offset + u16 count
inline constexpr size_t kEnterMessagesOffset = 0x40;      // u16 offset + u16 count
inline constexpr size_t kSize = 0x48;

// Transition: {u32 event bits, i32 target, u32 parameter}.
inline constexpr size_t kTransitionSize = 12;
inline constexpr size_t kTransitionEventOffset = 0;
inline constexpr size_t kTransitionTargetOffset = 4;
inline constexpr size_t kTransitionParamOffset = 8;
// Enter message: {reference to a client, u32 message, u32 p1, u32 p2}.
inline constexpr size_t kEnterMessageSize = 16;
inline constexpr size_t kEnterClientOffset = 0;
inline constexpr size_t kEnterMessageOffset = 4;
inline constexpr size_t kEnterP1Offset = 8;
inline constexpr size_t kEnterP2Offset = 12;
} // namespace simple_state_record

// Transition targets besides state indices.
inline constexpr int32_t kSimpleStatePrevious = -1;
inline constexpr int32_t kSimpleStateRestart = -2;
inline constexpr int32_t kSimpleStateStay = -2000;

// SimpleStateFlags.
namespace simple_state_flag {
inline constexpr uint32_t kRestartAnimation = 0x1;
inline constexpr uint32_t kRestartPath = 0x2;
inline constexpr uint32_t kFollowPath = 0x4;
inline constexpr uint32_t kBody = 0x8 | 0x10;
inline constexpr uint32_t kPathBackwards = 0x40;
inline constexpr uint32_t kAnimationBackwards = 0x80;
inline constexpr uint32_t kCheckpoint = 0x100;
inline constexpr uint32_t kKill = 0x200;
inline constexpr uint32_t kStopPreviousSounds = 0x400;
inline constexpr uint32_t kSoundsOnce = 0x800;
inline constexpr uint32_t kPitchJitter = 0x1000;
inline constexpr uint32_t kKillOnUnload = 0x2000;
inline constexpr uint32_t kStateNotice = 0x4000;
} // namespace simple_state_flag

// SimpleStateEvent bits.
namespace simple_state_event {
inline constexpr uint32_t kTrigger = 0x1;
inline constexpr uint32_t kContact = 0x2;
inline constexpr uint32_t kDied = 0x4;
inline constexpr uint32_t kPathEnded = 0x8;
inline constexpr uint32_t kAnimationEnded = 0x10;
inline constexpr uint32_t kTimeout = 0x20;
inline constexpr uint32_t kTouched = 0x40;
inline constexpr uint32_t kHurt = 0x80;
inline constexpr uint32_t kSpawnAtSender = 0x100;
inline constexpr uint32_t kSignal = 0x200;
} // namespace simple_state_event
