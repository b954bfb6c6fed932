#include "tools/archive/SpriteRecords.h"

#include <stdexcept>

namespace archive {

RecordBuilder SpriteRecord(uint8_t attribute, const std::vector<SpriteFrameData>& frames) {
    if (frames.size() > 0xFFFF) {
        throw std::invalid_argument("more than 65535 sprite frames");
    }
    RecordBuilder record;
    record.U32(0).U32(0).U8(attribute).Zeros(3);
    const size_t list = record.OffsetField();
    record.PointHere(list).U16(0).U16(static_cast<uint16_t>(frames.size()));
    const size_t tableField = record.OffsetField();
    record.PointHere(tableField);
    const size_t table = record.GetSize();
    record.Zeros(4 * frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        record.SetU32(table + 4 * i, static_cast<uint32_t>(record.GetSize()));
        record.U16(frames[i].textureId).Zeros(4).U8(frames[i].width).U8(frames[i].height);
    }
    return record;
}

RecordBuilder FontRecord(Reference sprite, int32_t lineHeight, int32_t lineGap) {
    RecordBuilder record;
    record.U32(0).U32(0).Ref(sprite).I32(lineHeight).I32(lineGap);
    return record;
}

} // namespace archive
