#pragma once

#include "core/component/Interfaces.h"
#include "core/stream/ArchiveFormat.h"
#include "core/stream/Receiver.h"

#include <array>
#include <memory>

// Receives the scope image of a load (type 4) and reports it to the scope manager in the next update:
// ScopeReceiveDoneMessage (null sender, p1 = ScopeImage*) or, when the chunk was aborted,
// ScopeReceiveAbortedMessage (null sender). A block the receiver allocated goes with the image, or is freed
// on an abort; a buffer the requester gave stays the requester's.
class CScopeReceiver final : public IReceiver {
public:
    explicit CScopeReceiver(IRVClient* scopeManager) : scopeManager_(scopeManager) {}
    CScopeReceiver(const CScopeReceiver&) = delete;
    CScopeReceiver& operator=(const CScopeReceiver&) = delete;

    ChunkBuffer BeginChunk() override;
    int32_t GetType() override { return ScopeImageChunk; }
    // The target buffer, or a block of the payload size allocated here; an image larger than the target
    // buffer is refused, which fails the load.
    ChunkBuffer GetPayloadBuffer() override;
    void EndChunk() override;
    // Also turns an image completed but not yet reported into an abort.
    void Abort() override;
    void Update() override;

    // The destination of the next image: a buffer of size bytes that belongs to the requester, or null to
    // have the receiver allocate one. Called before every load.
    void SetTarget(uint8_t* buffer, uint32_t size);

private:
    void Clear();

    IRVClient* scopeManager_;
    std::array<uint8_t, kChunkHeaderSize> header_{};
    uint8_t* buffer_ = nullptr;
    uint32_t bufferSize_ = 0;
    std::unique_ptr<uint8_t[]> owned_;
    uint32_t imageSize_ = 0;
    bool done_ = false;
    bool aborted_ = false;
};
