#pragma once

#include "tools/archive/RecordBuilder.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace archive {

// One segment of a scene: its stream's byte offset in the scene's location and its chunk size (16 plus the
// segment image's size).
struct SceneSegment {
    uint32_t id = 0;
    uint32_t chunkSize = 0;
};

// The scene header of a kind-3 image. Only the first 32 chunk sizes have room; the segment count and the id
// table cover every segment given.
struct SceneHeader {
    float value = 0.0f;
    uint32_t bufferSize = 0;
    uint32_t word = 0;
    std::vector<SceneSegment> segments;
};

// The segment header of a kind-4 image.
struct SegmentHeader {
    uint32_t info1 = 0;
    uint32_t info2 = 0;
};

// Builds a scope image: the common header, the scene or segment header when set, the resource table and its
// entries, then the records, each on a 4-byte boundary. Offsets count from the image start.
class ScopeImageBuilder {
public:
    explicit ScopeImageBuilder(uint16_t scopeId) : scopeId_(scopeId) {}

    ScopeImageBuilder& SetSceneHeader(SceneHeader header);
    ScopeImageBuilder& SetSegmentHeader(SegmentHeader header);
    // Stores 0 as the table offset and writes no table.
    ScopeImageBuilder& OmitResourceTable();

    // Appends a record with its table entry; gives the entry index.
    uint16_t AddRecord(int16_t typeCode, const RecordBuilder& record);

    std::vector<uint8_t> Build() const;

    // The chunk size of the built image in a scene's segment table.
    static uint32_t ChunkSizeOf(const std::vector<uint8_t>& image);

private:
    struct Record {
        int16_t typeCode;
        std::vector<uint8_t> bytes;
    };

    uint16_t scopeId_;
    std::optional<SceneHeader> scene_;
    std::optional<SegmentHeader> segment_;
    bool withTable_ = true;
    std::vector<Record> records_;
};

} // namespace archive
