#pragma once

#include "game/world/collision/CollDRecord.h"

#include <cstddef>
#include <cstdint>

// The stored record of the jump pad (class id 10412).
namespace jump_pad_record {
inline constexpr uint16_t kClassId = 10412;
inline constexpr size_t kCharacterOffset = 0x14; // i32 offset of the character from the record start
inline constexpr size_t kPoseOffset = 0x18;      // reference to a transformation, taken at phase 0
inline constexpr size_t kSolidBoxOffset = 0x68;  // oriented box; its masks are taken as stored
inline constexpr size_t kClientInfoOffset = 0xb8;
inline constexpr size_t kLaunchSpeedOffset = 0xfc;  // f32 upward speed given to a thrown actor
inline constexpr size_t kChargeSoundOffset = 0x100; // reference to a sample descriptor, 0 = none
inline constexpr size_t kLaunchSoundOffset = 0x120; // reference to a sample descriptor, 0 = none
inline constexpr size_t kSize = 0x140;
static_assert(kSolidBoxOffset + CollDRecord::kBoxSize + 24 + CollDRecord::kBoxSize == kClientInfoOffset);
static_assert(kLaunchSoundOffset + 4 + 28 == kSize);
} // namespace jump_pad_record
