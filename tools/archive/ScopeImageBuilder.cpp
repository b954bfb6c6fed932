#include "tools/archive/ScopeImageBuilder.h"

#include "core/stream/ArchiveFormat.h"

#include <limits>
#include <stdexcept>

namespace archive {
namespace {

constexpr size_t SceneChunkSizeSlots = 32;
constexpr size_t ResourceListSize = 12;
constexpr size_t ResourceEntrySize = 12;

} // namespace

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
    if (records_.size() > std::numeric_limits<uint16_t>::max()) {
        throw std::invalid_argument("more resource entries than a reference can name");
    }
    records_.push_back({typeCode, record.GetBytes()});
    return static_cast<uint16_t>(records_.size() - 1);
}

std::vector<uint8_t> ScopeImageBuilder::Build() const {
    RecordBuilder image;
    image.U32(0).U32(0).U16(0).U16(scopeId_);
    const size_t tableOffset = image.OffsetField();
    if (scene_) {
        image.F32(scene_->value).U32(scene_->bufferSize).U32(scene_->word);
        image.I32(static_cast<int32_t>(scene_->segments.size()));
        for (size_t slot = 0; slot < SceneChunkSizeSlots; ++slot) {
            image.U32(slot < scene_->segments.size() ? scene_->segments[slot].chunkSize : 0);
        }
        for (const SceneSegment& segment : scene_->segments) {
            image.U32(segment.id);
        }
    } else if (segment_) {
        image.U32(segment_->info2).U32(segment_->info1);
    }
    if (!withTable_) {
        for (const Record& record : records_) {
            image.Align(4).Raw(record.bytes);
        }
        return image.Align(4).GetBytes();
    }
    image.Align(4).PointHere(tableOffset);
    const size_t listStart = image.GetSize();
    image.U32(0).I32(static_cast<int32_t>(records_.size()));
    image.U32(static_cast<uint32_t>(listStart + ResourceListSize));
    std::vector<size_t> recordFields;
    for (const Record& record : records_) {
        recordFields.push_back(image.OffsetField());
        image.I16(record.typeCode).U8(0).Zeros(ResourceEntrySize - 7);
    }
    for (size_t i = 0; i < records_.size(); ++i) {
        image.Align(4).PointHere(recordFields[i]).Raw(records_[i].bytes);
    }
    return image.Align(4).GetBytes();
}

uint32_t ScopeImageBuilder::ChunkSizeOf(const std::vector<uint8_t>& image) {
    return ChunkHeaderSize + static_cast<uint32_t>(image.size());
}

} // namespace archive
