#pragma once

#include "core/stream/ArchiveFormat.h"
#include "core/stream/Receiver.h"

#include <array>
#include <memory>

// A sound-sample chunk received: its header with the extension {u32 sample id, u32 data size} and its RIFF
// WAVE image.
class SSampleEvent : public CElement {
public:
    std::array<uint8_t, kSampleChunkHeaderSize> header{};
    std::unique_ptr<uint8_t[]> data;

    uint32_t GetId() const;
    uint32_t GetPayloadSize() const;
};

// Receives sound-sample chunks (type 5) and hands each, in the next update, to the installed sample sink,
// which replaces a loaded sample of the same id. The image buffer is sized from the chunk's payload size.
class CSampleReceiver final : public IReceiver {
public:
    CSampleReceiver() = default;
    ~CSampleReceiver() override;
    CSampleReceiver(const CSampleReceiver&) = delete;
    CSampleReceiver& operator=(const CSampleReceiver&) = delete;

    ChunkBuffer BeginChunk() override;
    int32_t GetType() override { return SampleChunk; }
    ChunkBuffer GetPayloadBuffer() override;
    void EndChunk() override;
    void Abort() override;
    void Update() override;

private:
    std::unique_ptr<SSampleEvent> current_;
    CListControl received_;
};
