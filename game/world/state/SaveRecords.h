#pragma once

#include <cstddef>
#include <cstdint>

// The progress of one game, as "save.sav" stores it (20 bytes, little-endian).
struct ProgressRecord {
    // 1 after Reset; 0 marks an empty memory-card slot.
    uint8_t started = 0;
    uint8_t unused1 = 0;
    int16_t difficulty = 0;
    // 6 + the number of levels with a collection bit.
    int16_t maxHealth = 0;
    uint16_t unused6 = 0;
    uint32_t resetMark = 0;
    // Bit n: level n completed / at least 90 % of its pick-ups collected in one run.
    uint32_t completedLevels = 0;
    uint32_t collectedLevels = 0;
};

inline constexpr size_t kLevelCount = 7;
inline constexpr size_t kDifficultyCount = 3;
inline constexpr size_t kBestTimePlaces = 3;

// Best results shared by all games (296 bytes): times in seconds (lower is better, 0.0 = empty place) at
// difficulty + (place x 7 + level) x 3, best collection percentages at difficulty + level x 3.
struct SaveRecord {
    float bestTimeTable[kBestTimePlaces * kLevelCount * kDifficultyCount] = {};
    int16_t bestCollectionTable[kLevelCount * kDifficultyCount] = {};
    uint8_t padding[2] = {};
};

inline constexpr size_t BestTimeIndex(size_t place, size_t level, size_t difficulty) {
    return difficulty + (place * kLevelCount + level) * kDifficultyCount;
}

inline constexpr size_t BestCollectionIndex(size_t level, size_t difficulty) {
    return difficulty + level * kDifficultyCount;
}

// The layouts are the file's: both records are copied to and from "save.sav" whole.
static_assert(sizeof(ProgressRecord) == 20);
static_assert(offsetof(ProgressRecord, difficulty) == 2 && offsetof(ProgressRecord, maxHealth) == 4);
static_assert(offsetof(ProgressRecord, resetMark) == 8 && offsetof(ProgressRecord, collectedLevels) == 16);
static_assert(sizeof(SaveRecord) == 296);
static_assert(offsetof(SaveRecord, bestCollectionTable) == 252 && offsetof(SaveRecord, padding) == 294);

// MemoryCardImage, the whole content of "save.sav": four progress records, then four save records; a slot
// whose progress byte 0 is 0 is empty.
namespace memory_card_image {
inline constexpr size_t kSlotCount = 4;
inline constexpr size_t kProgressOffset = 0;
inline constexpr size_t kSaveOffset = kSlotCount * sizeof(ProgressRecord);
inline constexpr size_t kSize = kSaveOffset + kSlotCount * sizeof(SaveRecord);
static_assert(kSize == 1264);

inline constexpr size_t ProgressOffset(size_t slot) {
    return kProgressOffset + slot * sizeof(ProgressRecord);
}
inline constexpr size_t SaveOffset(size_t slot) {
    return kSaveOffset + slot * sizeof(SaveRecord);
}
} // namespace memory_card_image
