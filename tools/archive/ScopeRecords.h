#pragma once

#include "core/scope/ScopeDataBlockRecord.h"
#include "core/scope/ScopeDescriptorRecord.h"
#include "tools/archive/RecordBuilder.h"

#include <cstdint>
#include <span>
#include <string_view>

// Record builders of the scope library's resource types.
namespace archive {

// 4000: the scope descriptor record, then the location name.
RecordBuilder ScopeDescriptorRecord(int16_t short1, int16_t short2, std::string_view locationName,
                                    uint32_t scopeId);

// 4001: the data block record, then the data.
RecordBuilder ScopeDataBlockRecord(uint32_t word, int16_t kind, std::span<const uint8_t> data);

} // namespace archive
