#include "devices/sound/SoundParams.h"

bool SoundParams::FromRecord(ByteView record, SoundParams& out, std::string& error) {
    if (!record.Has(0, RecordEnd)) {
        error = "sample descriptor record outside the image";
        return false;
    }
    const int16_t volumeGroup = record.I16(0x26);
    if (volumeGroup < 0 || volumeGroup >= SoundVolumeGroupCount) {
        error = "volume group " + std::to_string(volumeGroup) + " outside 0..63";
        return false;
    }
    out.flags = record.U32(0x04);
    out.sampleId = record.U32(0x08);
    out.volume = record.F32(0x10);
    out.frequency = record.F32(0x18);
    out.distanceFactor = record.F32(0x1C);
    out.exclusiveGroup = record.U16(0x24);
    out.volumeGroup = volumeGroup;
    out.radius = record.F32(0x28);
    return true;
}
