#pragma once

#include <cstddef>
#include <cstdint>

// The sound sequence that owners' records embed: {u32 not read, f32 rate, i32 cue count, i32 cursor, u32 cue
// word: low 16 bits the offset of the cue array from the base the owner links with, high 16 bits the cue
// count (0 in the whole word: no cues)}. A cue is {f32 time in the owner's units, u32 reference to a sample
// descriptor, 32 bytes of room}.
inline constexpr size_t kSoundSequenceRecordSize = 20;
inline constexpr size_t kSoundSequenceRateOffset = 0x04;
inline constexpr size_t kSoundSequenceCueCountOffset = 0x08;
inline constexpr size_t kSoundSequenceCursorOffset = 0x0C;
inline constexpr size_t kSoundSequenceCuesOffset = 0x10;

static_assert(kSoundSequenceCuesOffset + 4 == kSoundSequenceRecordSize);

inline constexpr size_t kSoundCueSize = 40;
inline constexpr size_t kSoundCueTimeOffset = 0;
inline constexpr size_t kSoundCueDescriptorOffset = 4;
inline constexpr size_t kSoundCueRoomSize = 32;

static_assert(kSoundCueDescriptorOffset + 4 + kSoundCueRoomSize == kSoundCueSize);
