#include "tools/archive/ScopeRecords.h"

namespace archive {

RecordBuilder ScopeDescriptorRecord(int16_t short1, int16_t short2, std::string_view locationName,
                                    uint32_t scopeId) {
    RecordBuilder record;
    record.U32(0).I16(short1).I16(short2).U32(0);
    const size_t name = record.OffsetField();
    record.U32(scopeId).U32(0);
    record.PointHere(name).CString(locationName).Align(4);
    return record;
}

RecordBuilder ScopeDataBlockRecord(uint32_t word, int16_t kind, std::span<const uint8_t> data) {
    RecordBuilder record;
    record.U32(word).I16(kind).U16(0);
    const size_t offset = record.OffsetField();
    record.PointHere(offset).Raw(data).Align(4);
    return record;
}

} // namespace archive
