/*
 * Builds a sample descriptor by filling the whole record with 0xFFFFFFFF words and then
 * overwriting the known fields in place.
 */
#include "tools/archive/SoundRecords.h"

namespace archive {

RecordBuilder SampleDescriptorRecord(const SampleDescriptorFields& f) {
    RecordBuilder record;
    // The fill must come first, as it creates the bytes that the setters replace. The two 16-bit
    // setters below change two bytes each.
    for (size_t word = 0; word < kSampleDescriptorRecordSize / 4; ++word) {
        record.U32(0xFFFFFFFF);
    }
    record.SetU32(kSampleDescriptorFlagsOffset, f.flags).SetU32(kSampleDescriptorSampleIdOffset, f.sampleId);
    record.SetF32(kSampleDescriptorVolumeOffset, f.volume)
        .SetF32(kSampleDescriptorFrequencyOffset, f.frequency);
    record.SetF32(kSampleDescriptorDistanceFactorOffset, f.distanceFactor);
    record.SetU16(kSampleDescriptorExclusiveGroupOffset, f.exclusiveGroup);
    record.SetI16(kSampleDescriptorVolumeGroupOffset, f.volumeGroup);
    record.SetF32(kSampleDescriptorRadiusOffset, f.radius);
    return record;
}

} // namespace archive
