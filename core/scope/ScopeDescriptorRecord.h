#pragma once

#include <cstddef>
#include <cstdint>

// Resource type 4000, the scope descriptor: {u32 reserved, i16 short 1, i16 short 2, u32 not read, u32 offset
// of the zero-terminated file name from the record start, u32 scope id, u32 reserved}.
inline constexpr int16_t ScopeDescriptorTypeId = 4000;

inline constexpr size_t kScopeDescriptorRecordSize = 24;
inline constexpr size_t kScopeDescriptorShort1Offset = 4;
inline constexpr size_t kScopeDescriptorShort2Offset = 6;
inline constexpr size_t kScopeDescriptorNameOffset = 12;
inline constexpr size_t kScopeDescriptorScopeIdOffset = 16;
inline constexpr size_t kScopeDescriptorReservedOffset = 20;

static_assert(kScopeDescriptorReservedOffset + 4 == kScopeDescriptorRecordSize);
