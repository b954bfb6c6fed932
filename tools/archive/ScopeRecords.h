#pragma once

#include "tools/archive/RecordBuilder.h"

#include <cstdint>
#include <span>
#include <string_view>

// Record builders of the scope library's resource types.
namespace archive {

inline constexpr int16_t ScopeDescriptorTypeId = 4000;
inline constexpr int16_t ScopeDataBlockTypeId = 4001;

// 4000: {u32 reserved, i16 short1, i16 short2, u32 not read, u32 offset of the zero-terminated location name,
// u32 scope id, u32 reserved}, then the name.
RecordBuilder ScopeDescriptorRecord(int16_t short1, int16_t short2, std::string_view locationName,
                                    uint32_t scopeId);

// 4001: {u32 word, i16 kind, u16 pad, u32 offset of the data}, then the data.
RecordBuilder ScopeDataBlockRecord(uint32_t word, int16_t kind, std::span<const uint8_t> data);

} // namespace archive
