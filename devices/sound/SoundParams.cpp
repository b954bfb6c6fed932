/*
 * Decodes a sample descriptor record, making both checks before the first write to out, so a
 * refused record leaves out unchanged.
 */
#include "devices/sound/SoundParams.h"

#include "devices/sound/SampleDescriptorRecord.h"

bool SoundParams::FromRecord(ByteView record, SoundParams& out, std::string& error) {
    // Covers every read below: the last field, radius, ends at 0x28 + 4 = 0x2C, the record size.
    if (!record.Has(0, kSampleDescriptorRecordSize)) {
        error = "sample descriptor record outside the image";
        return false;
    }
    const int16_t volumeGroup = record.I16(kSampleDescriptorVolumeGroupOffset);
    // The value is signed, so a stored 0xFFFF reads as -1 and is refused.
    if (volumeGroup < 0 || volumeGroup >= kSoundVolumeGroupCount) {
        error = "volume group " + std::to_string(volumeGroup) + " outside 0..63";
        return false;
    }
    out.flags = record.U32(kSampleDescriptorFlagsOffset);
    out.sampleId = record.U32(kSampleDescriptorSampleIdOffset);
    out.volume = record.F32(kSampleDescriptorVolumeOffset);
    out.frequency = record.F32(kSampleDescriptorFrequencyOffset);
    out.distanceFactor = record.F32(kSampleDescriptorDistanceFactorOffset);
    out.exclusiveGroup = record.U16(kSampleDescriptorExclusiveGroupOffset);
    out.volumeGroup = volumeGroup;
    out.radius = record.F32(kSampleDescriptorRadiusOffset);
    return true;
}
