#pragma once

#include <cstddef>
#include <cstdint>

// The 20-byte message link embedded in the records of its owners (offsets from the link's start).
namespace message_link_record {
inline constexpr size_t kTargetOffset = 0x00; // reference to a client, 0 = none
inline constexpr size_t kMessageOffset = 0x04;
inline constexpr size_t kP1Offset = 0x08;    // a value, or a reference with flag bit 0
inline constexpr size_t kP2Offset = 0x0c;    // a value, or a reference with flag bit 1
inline constexpr size_t kFlagsOffset = 0x10; // only the low byte is read
inline constexpr size_t kSize = 0x14;
inline constexpr uint8_t kP1IsReference = 1;
inline constexpr uint8_t kP2IsReference = 2;
static_assert(kFlagsOffset + 4 == kSize);
} // namespace message_link_record
