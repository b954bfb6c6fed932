#pragma once

#include <cstddef>
#include <cstdint>

// The stored record of the player's gun (class id 10007). Offsets count from the record start, which is
// also the base of the character offsets; the fields not named here are run-time space.
namespace main_actor_gun_record {
inline constexpr uint16_t kClassId = 10007;
inline constexpr size_t kVisualOffset = 0x14;         // reference to the gun's character visual
inline constexpr size_t kProjectileOffset = 0x18;     // i32 offset of the projectile character, required
inline constexpr size_t kShadowOffset = 0x1c;         // i32 offset of the shadow character, 0 = none
inline constexpr size_t kBoneOffset = 0x20;           // i32 part of the gun model that aims and shoots
inline constexpr size_t kSpriteOffset = 0x24;         // reference to the display's sprite
inline constexpr size_t kAimHeightOffset = 0x28;      // f32 added to a target's height
inline constexpr size_t kCollideMaskOffset = 0x2c;    // u32 of the shots
inline constexpr size_t kShotSpeedOffset = 0x30;      // f32 units per second
inline constexpr size_t kFiringDurationOffset = 0xa8; // f32 seconds of the firing clip
inline constexpr size_t kFiringSequenceOffset = 0xe8; // reference to an event sequence, 0 = none
inline constexpr size_t kSize = 0xf8;
static_assert(kFiringSequenceOffset + 4 + 12 == kSize);
} // namespace main_actor_gun_record
