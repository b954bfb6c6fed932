#pragma once

#include "core/component/ListControl.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// Memory a receiver offers for a chunk's header or payload; a null data pointer refuses the chunk.
struct ChunkBuffer {
    uint8_t* data = nullptr;
    size_t size = 0;
};

// A receiver of the chunk parser: takes the chunks of one type while the stream delivers them, and finishes
// them later, once per frame, outside delivery. Receivers are the nodes of the parser's receiver list.
class IReceiver : public CElement {
public:
    // A chunk begins: the buffer for its header and header extension.
    virtual ChunkBuffer BeginChunk() = 0;
    virtual int32_t GetType() = 0;
    // The header is in: the buffer for the payload (at least the payload size, or the chunk is refused).
    virtual ChunkBuffer GetPayloadBuffer() = 0;
    // The payload is complete.
    virtual void EndChunk() = 0;
    // The chunk in progress will not be completed.
    virtual void Abort() = 0;
    // Finishes the chunks received.
    virtual void Update() = 0;
};

// A payload block of payload size plus slack bytes. The slack and the bytes after the payload's last whole
// word, which the parser does not copy, are zero.
std::unique_ptr<uint8_t[]> AllocatePayload(size_t payloadSize, size_t slack);
