/*
 * Builds sprite and font records. A sprite is a chain of offsets: the record points to the frame
 * list, the list to a table, and each table entry to one frame. Every block is placed at the
 * current end, and its start is noted before it is zeroed.
 */
#include "tools/archive/SpriteRecords.h"

#include <stdexcept>

namespace archive {

RecordBuilder SpriteRecord(uint8_t attribute, const std::vector<SpriteFrameData>& frames) {
    // The count is stored in 16 bits: 65535 frames fit, while 65536 would be stored as 0.
    if (frames.size() > 0xFFFF) {
        throw std::invalid_argument("more than 65535 sprite frames");
    }
    RecordBuilder record;
    record.Zeros(kSpriteRecordSize).SetU8(kSpriteAttributeOffset, attribute);
    const size_t list = record.GetSize();
    record.PointHere(kSpriteFrameListOffset).Zeros(kSpriteFrameListSize);
    record.SetU16(list + kSpriteFrameListCountOffset, static_cast<uint16_t>(frames.size()));
    const size_t table = record.GetSize();
    // The whole table is reserved before any frame, so entry i can be filled when frame i is
    // placed. With no frames the table is empty but still pointed to.
    record.PointHere(list + kSpriteFrameListTableOffset).Zeros(kSpriteFrameTableEntrySize * frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const size_t frame = record.GetSize();
        record.PointHere(table + kSpriteFrameTableEntrySize * i).Zeros(kSpriteFrameSize);
        record.SetU16(frame + kSpriteFrameWordOffset, frames[i].textureId);
        record.SetU8(frame + kSpriteFrameWidthOffset, frames[i].width);
        record.SetU8(frame + kSpriteFrameHeightOffset, frames[i].height);
    }
    return record;
}

RecordBuilder FontRecord(Reference sprite, int32_t lineHeight, int32_t lineGap) {
    RecordBuilder record;
    record.Zeros(kFontRecordSize).SetRef(kFontSpriteOffset, sprite);
    record.SetI32(kFontLineHeightOffset, lineHeight).SetI32(kFontLineGapOffset, lineGap);
    return record;
}

} // namespace archive
