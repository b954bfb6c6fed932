#pragma once

#include <cstddef>
#include <cstdint>

// The 40-byte actor-manager client node as a scheduled object's stored record embeds it (offsets from the
// node's start). Only the window is taken as stored; the rest are run-time fields.
namespace client_info_record {
inline constexpr size_t kSize = 40;
inline constexpr size_t kFlagsOffset = 0x10;
inline constexpr size_t kPriorityOffset = 0x12;
inline constexpr size_t kIdOffset = 0x14;
inline constexpr size_t kSavedFlagsOffset = 0x18;
inline constexpr size_t kClientOffset = 0x1c;
inline constexpr size_t kWindowStartOffset = 0x20;
inline constexpr size_t kWindowEndOffset = 0x24;
static_assert(kWindowEndOffset + 4 == kSize);
} // namespace client_info_record
