/*
 * Reads and checks the headers of scope images and answers lookups on them. A constructor takes
 * only the common fields; Load must succeed before the object is used. The scene and segment
 * versions of Load check their own, longer header first and then call the base version, which
 * loads the resource table last. Failures return false with a reason.
 */
#include "core/scope/ScopeBase.h"

#include "core/stream/ArchiveFormat.h"

CScopeBase::CScopeBase(ByteView image, IRVScopeProxy* owner)
    : image_(image), owner_(owner), scopeId_(image.U16(kScopeIdOffset)),
      tableOffset_(image.U32(kScopeResourceTableOffset)) {}

bool CScopeBase::Require(size_t size, std::string& error) const {
    if (image_.size() < size) {
        error = "scope image too short for its header";
        return false;
    }
    return true;
}

bool CScopeBase::Load(std::string& error) {
    if (!Require(kScopeHeaderSize, error)) {
        return false;
    }
    // An image without a table is valid; hasTable_ stays false and resource lookups answer null.
    if (tableOffset_ == 0) {
        return true;
    }
    if (!resources_.Load(image_, tableOffset_, error)) {
        return false;
    }
    // Set only after success, so a table that failed to load is not reachable through the getters.
    hasTable_ = true;
    return true;
}

ResourceSlot* CScopeBase::GetResource(uint32_t index) {
    return hasTable_ ? resources_.GetSlot(index) : nullptr;
}

bool CSceneScope::Load(std::string& error) {
    // Covers the fixed part, which ends after all 32 chunk sizes at byte 160. The id table behind
    // it needs the count first: three segments take the minimum to 172.
    if (!Require(kSceneSegmentIdsOffset, error)) {
        return false;
    }
    sceneValue_ = image_.F32(kSceneValueOffset);
    bufferSize_ = image_.U32(kSceneBufferSizeOffset);
    sceneWord_ = image_.U32(kSceneWordOffset);
    segmentCount_ = image_.I32(kSceneSegmentCountOffset);
    if (segmentCount_ < 0 || segmentCount_ > kSceneSegmentCapacity) {
        error = "scene segment count outside 0..32";
        return false;
    }
    if (!Require(kSceneSegmentIdsOffset + 4 * static_cast<size_t>(segmentCount_), error)) {
        return false;
    }
    for (int32_t index = 0; index < kSceneSegmentCapacity; ++index) {
        chunkSizes_[index] = image_.U32(kSceneChunkSizesOffset + 4 * static_cast<size_t>(index));
        // The lower bound is tested first because the unsigned subtraction after it would wrap for
        // a smaller size. Entries past the segment count are stored unchecked, and
        // GetSegmentPayloadSize answers 0 for them.
        if (index < segmentCount_ && (chunkSizes_[index] < kChunkHeaderSize ||
                                      chunkSizes_[index] - kChunkHeaderSize > kMaxChunkPayloadSize)) {
            error = "scene segment chunk size outside what a chunk can hold";
            return false;
        }
    }
    return CScopeBase::Load(error);
}

uint32_t CSceneScope::GetSegmentPayloadSize(int32_t index) const {
    return index >= 0 && index < segmentCount_ ? chunkSizes_[index] - kChunkHeaderSize : 0;
}

uint32_t CSceneScope::GetSegmentId(uint32_t index) const {
    return index < static_cast<uint32_t>(segmentCount_)
               ? image_.U32(kSceneSegmentIdsOffset + 4 * size_t{index})
               : 0;
}

int32_t CSceneScope::FindSegment(uint32_t id) const {
    int32_t found = -1;
    // The search runs to the end even after a match: looking for 5 in the ids 5, 7, 5 gives 2.
    for (int32_t index = 0; index < segmentCount_; ++index) {
        if (GetSegmentId(static_cast<uint32_t>(index)) == id) {
            found = index;
        }
    }
    return found;
}

bool CSegmentScope::Load(std::string& error) {
    if (!Require(kSegmentHeaderSize, error)) {
        return false;
    }
    // The second info word comes before the first one in the image.
    info2_ = image_.U32(kSegmentInfo2Offset);
    info1_ = image_.U32(kSegmentInfo1Offset);
    return CScopeBase::Load(error);
}
