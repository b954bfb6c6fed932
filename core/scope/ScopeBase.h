#pragma once

#include "core/resource/ResourceList.h"
#include "core/scope/ScopeHeaderRecord.h"

#include <array>
#include <cstdint>
#include <string>

class IRVScopeProxy;

// The header at the start of every scope image (layout in ScopeHeaderRecord.h) as a native object read from
// the image; the image itself is never written. It owns the image's resource table and so the arena the
// table's objects are built in.
class CScopeBase {
public:
    CScopeBase(ByteView image, IRVScopeProxy* owner);
    virtual ~CScopeBase() = default;
    CScopeBase(const CScopeBase&) = delete;
    CScopeBase& operator=(const CScopeBase&) = delete;

    // Checks the header against the image and loads the resource table; false with the reason.
    virtual bool Load(std::string& error);

    // The slot of entry index of the resource table; null without a table or past its end.
    ResourceSlot* GetResource(uint32_t index);
    uint16_t GetScopeId() const { return scopeId_; }
    // The resource table, or null when the image has none.
    ResourceList* GetResourceList() { return hasTable_ ? &resources_ : nullptr; }
    IRVScopeProxy* GetOwner() const { return owner_; }
    ByteView GetImage() const { return image_; }

protected:
    // Fails with the reason when the image is shorter than size bytes.
    bool Require(size_t size, std::string& error) const;

    ByteView image_;

private:
    IRVScopeProxy* owner_;
    uint16_t scopeId_;
    uint32_t tableOffset_;
    bool hasTable_ = false;
    ResourceList resources_;
};

// The header of a scene image (kind 3, layout in ScopeHeaderRecord.h). Every chunk size of the table must
// hold a chunk header and a payload the stream can carry.
class CSceneScope : public CScopeBase {
public:
    using CScopeBase::CScopeBase;

    bool Load(std::string& error) override;

    float GetSceneValue() const { return sceneValue_; }
    int32_t GetKindCode() const { return 2; }
    uint32_t GetSceneWord() const { return sceneWord_; }
    uint32_t GetSegmentBufferSize() const { return bufferSize_; }

    int32_t GetSegmentCount() const { return segmentCount_; }
    // Payload size of segment index (its chunk size less the chunk header); index below the segment count.
    uint32_t GetSegmentPayloadSize(int32_t index) const;
    // Segment id at index of the id table, or 0 when index is outside it.
    uint32_t GetSegmentId(uint32_t index) const;
    // The last position of the id table holding id, or -1.
    int32_t FindSegment(uint32_t id) const;

private:
    float sceneValue_ = 0.0f;
    uint32_t bufferSize_ = 0;
    uint32_t sceneWord_ = 0;
    int32_t segmentCount_ = 0;
    std::array<uint32_t, kSceneSegmentCapacity> chunkSizes_{};
};

// The header of a segment image (kind 4, layout in ScopeHeaderRecord.h).
class CSegmentScope : public CScopeBase {
public:
    using CScopeBase::CScopeBase;

    bool Load(std::string& error) override;

    uint32_t GetInfo1() const { return info1_; }
    uint32_t GetInfo2() const { return info2_; }

private:
    uint32_t info1_ = 0;
    uint32_t info2_ = 0;
};
