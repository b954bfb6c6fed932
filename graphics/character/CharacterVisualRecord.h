#pragma once

#include <cstddef>
#include <cstdint>

// Resource type 8004, the character visual: {behaviour, instance behaviour, u32 offset of the character
// record (CharacterRecord.h) from this record's start}.
inline constexpr int16_t CharacterVisualTypeId = 8004;

inline constexpr size_t kCharacterVisualRecordSize = 12;
inline constexpr size_t kCharacterVisualCharacterOffset = 8;

static_assert(kCharacterVisualCharacterOffset + 4 == kCharacterVisualRecordSize);
