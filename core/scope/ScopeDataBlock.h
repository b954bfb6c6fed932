#pragma once

#include "core/resource/ResourceObject.h"
#include "core/scope/ScopeDataBlockRecord.h"

#include <cstdint>
#include <string>

// Resource type 4001 (layout in ScopeDataBlockRecord.h).
class ScopeDataBlock final : public CResourceObject {
public:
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
