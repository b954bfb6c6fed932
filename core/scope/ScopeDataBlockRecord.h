#pragma once

#include <cstddef>
#include <cstdint>

// Resource type 4001, the data block: {u32 first word, i16 kind, u16 not read, u32 offset of the data from
// the record start}. The data runs from there to the end of the image.
inline constexpr int16_t ScopeDataBlockTypeId = 4001;

inline constexpr size_t kScopeDataBlockRecordSize = 12;
inline constexpr size_t kScopeDataBlockFirstWordOffset = 0;
inline constexpr size_t kScopeDataBlockKindOffset = 4;
inline constexpr size_t kScopeDataBlockDataOffset = 8;

static_assert(kScopeDataBlockDataOffset + 4 == kScopeDataBlockRecordSize);
