#pragma once

#include <cstddef>

// The actor header at the start of every actor's stored record: the behaviour word, the owner reference
// (0 = a free actor) and three base words; the class's own fields follow.
namespace actor_record {
inline constexpr size_t kOwnerOffset = 4;
inline constexpr size_t kDataOffset = 8;
inline constexpr size_t kHeaderSize = 0x14;
} // namespace actor_record
