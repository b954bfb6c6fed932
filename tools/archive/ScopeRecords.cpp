/*
 * Builds two records that share one shape: a zeroed fixed part, fields set by offset, then a
 * payload behind it whose position the fixed part stores. The end is padded to four bytes.
 */
#include "tools/archive/ScopeRecords.h"

namespace archive {

RecordBuilder ScopeDescriptorRecord(int16_t short1, int16_t short2, std::string_view locationName,
                                    uint32_t scopeId) {
    RecordBuilder record;
    record.Zeros(kScopeDescriptorRecordSize);
    record.SetI16(kScopeDescriptorShort1Offset, short1).SetI16(kScopeDescriptorShort2Offset, short2);
    record.SetU32(kScopeDescriptorScopeIdOffset, scopeId);
    record.PointHere(kScopeDescriptorNameOffset).CString(locationName).Align(4);
    return record;
}

RecordBuilder ScopeDataBlockRecord(uint32_t word, int16_t kind, std::span<const uint8_t> data) {
    RecordBuilder record;
    record.Zeros(kScopeDataBlockRecordSize);
    record.SetU32(kScopeDataBlockFirstWordOffset, word).SetI16(kScopeDataBlockKindOffset, kind);
    // The offset is stored before the payload is appended, so it names the first data byte; an
    // empty span still gets an offset, equal to the fixed size.
    record.PointHere(kScopeDataBlockDataOffset).Raw(data).Align(4);
    return record;
}

} // namespace archive
