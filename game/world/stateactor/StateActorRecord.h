#pragma once

#include <cstddef>
#include <cstdint>

// The stored record of the state actor (class id 10302). Self-relative offsets count from the record start
// (0 = none); references resolve through the loading scope. Fields not named here are run-time space.
namespace state_actor_record {
inline constexpr uint16_t kClassId = 10302;
inline constexpr size_t kInitialBehaviourOffset = 0x014; // reference to a behaviour
inline constexpr size_t kHealthOffset = 0x018;           // 3 x i32, by difficulty
inline constexpr size_t kAnimationStartOffset = 0x024;   // f32 percent
inline constexpr size_t kPlacementStartOffset = 0x028;   // f32 percent
inline constexpr size_t kMainCharacterOffset = 0x02C;    // u32 self-relative offset of a character
inline constexpr size_t kPlacementOffset = 0x030;        // reference to a transformation, required
inline constexpr size_t kDeathCharacterOffset = 0x038;   // u32 self-relative offset of a character
inline constexpr size_t kEventSequenceOffset = 0x03C;    // embedded 16-byte event sequence
inline constexpr size_t kDamageKindOffset = 0x04C;       // i32, 0: touches send TouchDamageMessage
inline constexpr size_t kCheckpointFlagOffset = 0x050;   // i32, nonzero: saves its checkpoint word
inline constexpr size_t kAimedPartOffset = 0x054;        // i32 part of the main character, -1 = none
inline constexpr size_t kCarriedOffset = 0x058;          // u16 self-relative offset + u16 count of references
inline constexpr size_t kExtraCharacterOffset = 0x05C;   // u32 self-relative offset of a character
inline constexpr size_t kSoundOffset = 0x064;            // reference to a sample descriptor, 0 = none
inline constexpr size_t kBodyShapeOffset = 0x084;        // i32, 0: the first part box, else the axis box
inline constexpr size_t kBoxWidthOffset = 0x088;         // f32, x and y
inline constexpr size_t kBoxHeightOffset = 0x08C;        // f32, z
inline constexpr size_t kCheckpointWordOffset = 0x090;   // i32
inline constexpr size_t kInactiveOffset = 0x098;         // i32
inline constexpr size_t kAnimationRampOffset = 0x0B8;    // 20-byte phase ramp; its duration is stored
inline constexpr size_t kPlacementRampOffset = 0x0CC;    // 20-byte phase ramp; its duration is stored
inline constexpr size_t kKillOnUnloadOffset = 0x120;     // i32
inline constexpr size_t kClientInfoOffset = 0x124;       // 40-byte client node; its window is stored
inline constexpr size_t kHitEffectsOffset = 0x398;       // 2 x reference to a visual, 0 = none
inline constexpr size_t kDeathEffectsOffset = 0x3A0;     // 2 x reference to a visual, 0 = none
inline constexpr size_t kEffectTransformOffset = 0x3A8;  // 48-byte transform; its rotation is stored
inline constexpr size_t kSize = 0x3DC;
inline constexpr size_t kCarriedEntrySize = 4;
static_assert(kClientInfoOffset + 40 == 0x14C);
static_assert(kEffectTransformOffset + 48 + 4 == kSize);
} // namespace state_actor_record
