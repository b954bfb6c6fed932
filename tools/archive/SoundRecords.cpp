#include "tools/archive/SoundRecords.h"

namespace archive {

RecordBuilder SampleDescriptorRecord(const SampleDescriptorFields& f) {
    RecordBuilder record;
    record.U32(0xFFFFFFFF).U32(f.flags).U32(f.sampleId).U32(0xFFFFFFFF).F32(f.volume).U32(0xFFFFFFFF);
    record.F32(f.frequency).F32(f.distanceFactor).U32(0xFFFFFFFF).U16(f.exclusiveGroup).I16(f.volumeGroup);
    record.F32(f.radius);
    return record;
}

} // namespace archive
