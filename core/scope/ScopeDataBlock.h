#pragma once

#include "core/resource/ResourceObject.h"

#include <cstdint>
#include <string>

inline constexpr int16_t ScopeDataBlockTypeId = 4001;

// Resource type 4001: {u32 first word, i16 kind, u16 not read, u32 offset of the data from the record start}.
// The data runs from there to the end of the image.
class ScopeDataBlock final : public CResourceObject {
public:
    static constexpr size_t RecordSize = 12;

    ScopeDataBlock(uint32_t firstWord, int16_t kind, ByteView data)
        : firstWord_(firstWord), kind_(kind), data_(data) {}

    // The block of the record, or null with the reason when the record or its data offset lies outside the
    // image.
    static ScopeDataBlock* Build(const ResourceConstruction& construction, std::string& error);

    uint32_t GetFirstWord() const { return firstWord_; }
    int16_t GetKind() const { return kind_; }
    ByteView GetData() const { return data_; }

private:
    uint32_t firstWord_;
    int16_t kind_;
    ByteView data_;
};
