#pragma once

#include <cstddef>
#include <cstdint>

// The resource table of a scope image: {u32 reserved, i32 count, u32 entries offset} at the table's offset,
// entries {u32 record offset, i16 type code, u8 flags, 5 reserved}; offsets count from the image start.
inline constexpr size_t kResourceTableSize = 12;
inline constexpr size_t kResourceTableCountOffset = 4;
inline constexpr size_t kResourceTableEntriesOffset = 8;

static_assert(kResourceTableEntriesOffset + 4 == kResourceTableSize);

inline constexpr size_t kResourceEntrySize = 12;
inline constexpr size_t kResourceEntryRecordOffset = 0;
inline constexpr size_t kResourceEntryTypeCodeOffset = 4;
inline constexpr size_t kResourceEntryFlagsOffset = 6;
inline constexpr size_t kResourceEntryReservedSize = 5;

static_assert(kResourceEntryFlagsOffset + 1 + kResourceEntryReservedSize == kResourceEntrySize);
