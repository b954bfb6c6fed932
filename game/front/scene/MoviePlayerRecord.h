#pragma once

#include <cstddef>
#include <cstdint>

// The stored record of the movie player (class id 10903). The movie names field holds the offset of a table
// of u32 name offsets (from the record start, each naming a zero-terminated file name) in its low 16 bits
// and the name count in its high 16 bits; the setup values field the offset of one u32 per movie (0 = none).
namespace movie_player_record {
inline constexpr uint16_t kClassId = 10903;
inline constexpr size_t kMovieNamesOffset = 4;       // u32 table field
inline constexpr size_t kMovieCountOffset = 8;       // run-time
inline constexpr size_t kRandomRangeOffset = 12;     // u32: above 1, the movie is drawn among the first ones
inline constexpr size_t kSetupValueOffset = 16;      // run-time
inline constexpr size_t kSetupValuesOffset = 20;     // u32: low 16 bits the offset
inline constexpr size_t kSceneControllerOffset = 24; // reference
inline constexpr size_t kLocationOffset = 28;        // run-time
inline constexpr size_t kStreamerOffset = 32;        // run-time
inline constexpr size_t kClientInfoOffset = 36;      // run-time actor-manager node, 40 bytes
inline constexpr size_t kStartedOffset = 76;         // run-time
inline constexpr size_t kNextSceneOffset = 80; // reference to a scope descriptor, 0 = the following scene
inline constexpr size_t kSize = 84;
static_assert(kNextSceneOffset + 4 == kSize);
} // namespace movie_player_record
