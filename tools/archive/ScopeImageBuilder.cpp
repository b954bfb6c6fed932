/*
 * Collects headers and finished records, then lays them out as one byte image in a single pass.
 * The setters and AddRecord only store their input; Build reads it without changing it, so it can
 * be called again after more records are added. A scene header and a segment header exclude each
 * other, and the one set last wins. Positions are noted while the image grows, and offset fields
 * are filled once their target's place is known.
 */
#include "tools/archive/ScopeImageBuilder.h"

#include "core/resource/ResourceTableRecord.h"
#include "core/scope/ScopeHeaderRecord.h"
#include "core/stream/ArchiveFormat.h"

#include <limits>
#include <stdexcept>

namespace archive {

ScopeImageBuilder& ScopeImageBuilder::SetSceneHeader(SceneHeader header) {
    scene_ = std::move(header);
    segment_.reset();
    return *this;
}

ScopeImageBuilder& ScopeImageBuilder::SetSegmentHeader(SegmentHeader header) {
    segment_ = header;
    scene_.reset();
    return *this;
}

ScopeImageBuilder& ScopeImageBuilder::OmitResourceTable() {
    withTable_ = false;
    return *this;
}

uint16_t ScopeImageBuilder::AddRecord(int16_t typeCode, const RecordBuilder& record) {
    // With 65535 records stored the call still passes and gives index 65535, the largest a
    // uint16_t holds; with 65536 it throws.
    if (records_.size() > std::numeric_limits<uint16_t>::max()) {
        throw std::invalid_argument("more resource entries than a reference can name");
    }
    records_.push_back({typeCode, record.GetBytes()});
    return static_cast<uint16_t>(records_.size() - 1);
}

std::vector<uint8_t> ScopeImageBuilder::Build() const {
    RecordBuilder image;
    image.Zeros(kScopeHeaderSize).SetU16(kScopeIdOffset, scopeId_);
    if (scene_) {
        // Pads exactly up to the id table, so that the ids appended below start at its offset.
        image.Zeros(kSceneSegmentIdsOffset - kScopeHeaderSize);
        image.SetF32(kSceneValueOffset, scene_->value).SetU32(kSceneBufferSizeOffset, scene_->bufferSize);
        image.SetU32(kSceneWordOffset, scene_->word);
        image.SetI32(kSceneSegmentCountOffset, static_cast<int32_t>(scene_->segments.size()));
        for (size_t slot = 0;
             slot < static_cast<size_t>(kSceneSegmentCapacity) && slot < scene_->segments.size(); ++slot) {
            image.SetU32(kSceneChunkSizesOffset + 4 * slot, scene_->segments[slot].chunkSize);
        }
        for (const SceneSegment& segment : scene_->segments) {
            image.U32(segment.id);
        }
    } else if (segment_) {
        image.Zeros(kSegmentHeaderSize - kScopeHeaderSize);
        image.SetU32(kSegmentInfo2Offset, segment_->info2).SetU32(kSegmentInfo1Offset, segment_->info1);
    }
    // Without a table the type codes are not written, and the table offset keeps the 0 from the
    // zeroed header.
    if (!withTable_) {
        for (const Record& record : records_) {
            image.Align(4).Raw(record.bytes);
        }
        return image.Align(4).GetBytes();
    }
    const size_t table = image.Align(4).GetSize();
    image.PointHere(kScopeResourceTableOffset).Zeros(kResourceTableSize);
    image.SetI32(table + kResourceTableCountOffset, static_cast<int32_t>(records_.size()));
    const size_t entries = image.GetSize();
    // All entries are reserved before the first record, so entry i stays at a fixed stride from
    // the first one.
    image.PointHere(table + kResourceTableEntriesOffset).Zeros(kResourceEntrySize * records_.size());
    for (size_t i = 0; i < records_.size(); ++i) {
        image.SetI16(entries + kResourceEntrySize * i + kResourceEntryTypeCodeOffset, records_[i].typeCode);
    }
    for (size_t i = 0; i < records_.size(); ++i) {
        // Padding has to come before the offset is stored: if the image ends at byte 77, the entry
        // must name 80, where the record's bytes really begin.
        image.Align(4).PointHere(entries + kResourceEntrySize * i + kResourceEntryRecordOffset);
        image.Raw(records_[i].bytes);
    }
    return image.Align(4).GetBytes();
}

uint32_t ScopeImageBuilder::ChunkSizeOf(const std::vector<uint8_t>& image) {
    return kChunkHeaderSize + static_cast<uint32_t>(image.size());
}

} // namespace archive
