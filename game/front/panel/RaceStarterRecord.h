#pragma once

#include <cstddef>
#include <cstdint>

// The stored record of the race starter (class id 10813). The rest of its bytes are run-time state.
namespace race_starter_record {
inline constexpr uint16_t kClassId = 10813;
inline constexpr size_t kClientInfoOffset = 0x04; // the embedded node; only its window is stored
inline constexpr size_t kFontOffset = 0x30;       // reference, required
inline constexpr size_t kTargetOffset = 0x38;     // four references to clients, required
inline constexpr size_t kTargetCount = 4;
inline constexpr size_t kTickSoundOffset = 0x48;  // reference to a sample descriptor, required
inline constexpr size_t kStartSoundOffset = 0x68; // reference to a sample descriptor, required
inline constexpr size_t kSize = 0x88;
static_assert(kTargetOffset + 4 * kTargetCount == kTickSoundOffset);
static_assert(kStartSoundOffset + 4 + 28 == kSize);
} // namespace race_starter_record
