/*
 * Takes in one scope image and holds its outcome until Update reports it to the scope manager. The
 * image goes into the buffer set by SetTarget, or into a block allocated once the header has given
 * the size. Completion and abort both only set flags, so the manager is not called during
 * delivery.
 */
#include "core/stream/ScopeReceiver.h"

#include "core/scope/ScopeMessages.h"
#include "core/stream/ScopeImage.h"
#include "foundation/util/ByteView.h"
#include "foundation/util/Trace.h"

ChunkBuffer CScopeReceiver::BeginChunk() {
    return {header_.data(), header_.size()};
}

ChunkBuffer CScopeReceiver::GetPayloadBuffer() {
    const uint32_t payload = ByteView(header_.data(), header_.size()).U32(kChunkPayloadSizeOffset);
    if (!buffer_) {
        owned_ = AllocatePayload(payload, 0);
        buffer_ = owned_.get();
        bufferSize_ = payload;
    }
    if (payload > bufferSize_) {
        TraceFormat("CScopeReceiver: scope image of %u bytes does not fit its buffer of %u bytes\n", payload,
                    bufferSize_);
        return {};
    }
    imageSize_ = payload;
    return {buffer_, bufferSize_};
}

void CScopeReceiver::EndChunk() {
    done_ = true;
    aborted_ = false;
}

void CScopeReceiver::Abort() {
    // Set even if no image has begun, so that Update reports the failed load.
    done_ = true;
    aborted_ = true;
}

void CScopeReceiver::Update() {
    if (!done_) {
        return;
    }
    const bool aborted = aborted_;
    // The pointer is copied before the block changes hands, and moving the block does not change
    // its address.
    ScopeImage image{buffer_, imageSize_, std::move(owned_)};
    // Cleared before the manager is called, so a SetTarget made during Receive is not wiped
    // afterwards.
    Clear();
    if (!scopeManager_) {
        return;
    }
    if (aborted) {
        // Frees an allocated block before the manager hears of the abort.
        image.owned.reset();
        scopeManager_->Receive(nullptr, ScopeReceiveAbortedMessage, 0, 0);
    } else {
        scopeManager_->Receive(nullptr, ScopeReceiveDoneMessage, reinterpret_cast<uintptr_t>(&image), 0);
    }
}

void CScopeReceiver::SetTarget(uint8_t* buffer, uint32_t size) {
    owned_.reset();
    buffer_ = buffer;
    bufferSize_ = buffer ? size : 0;
}

void CScopeReceiver::Clear() {
    buffer_ = nullptr;
    bufferSize_ = 0;
    owned_.reset();
    imageSize_ = 0;
    done_ = false;
    aborted_ = false;
}
