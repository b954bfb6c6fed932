/*
 * Turns the sectors of one archive stream into receiver calls, driven by a state variable. Begin
 * arms it; after that one delivery reads the stream header and its chunk count, and later ones
 * read a chunk header, pick the receiver and copy the payload over as many deliveries as it needs.
 * Once the count is down to 0, the next delivery finishes the stream. Update runs apart from
 * delivery and lets the receivers work on what they have collected.
 */
#include "core/stream/ChunkParser.h"

#include "core/stream/ArchiveFormat.h"
#include "foundation/util/Trace.h"

#include <cstring>

int32_t CMediaChunkParser::OnData(IRVStreamDevice* stream, uint32_t budget, uint32_t) {
    // Positions count from the start of this delivery, so Take's check begins again at 0.
    position_ = 0;
    switch (state_) {
    case ExpectStreamHeader:
        if (!Take(stream, streamHeader_.data(), static_cast<uint32_t>(streamHeader_.size()))) {
            Reject(stream, "the stream header cannot be read");
            break;
        }
        // Word 5, the last of the six read. A count of 0 goes straight to Done, so the decrement
        // in CopyPayload cannot wrap.
        chunksLeft_ = streamHeader_[kStreamChunkCountOffset / 4];
        state_ = chunksLeft_ == 0 ? Done : ExpectChunkHeader;
        break;
    case ExpectChunkHeader:
        ReadChunkHeader(stream, budget);
        // A refused header leaves the state at Rejected and no payload is copied; otherwise the
        // payload starts in this same sector, right after the header.
        if (state_ == CopyingPayload) {
            CopyPayload(stream, budget);
        }
        break;
    case CopyingPayload:
        CopyPayload(stream, budget);
        break;
    case Done:
        stream->Finish();
        break;
    default:
        break;
    }
    return 1;
}

bool CMediaChunkParser::Take(IRVStreamDevice* stream, void* destination, uint32_t words) {
    // Read's result is taken as the new byte position; anything but the old position plus the
    // request counts as a failed read.
    const uint32_t expected = position_ + words * 4;
    position_ = stream->Read(destination, words);
    return position_ == expected;
}

void CMediaChunkParser::ReadChunkHeader(IRVStreamDevice* stream, uint32_t& budget) {
    if (!Take(stream, chunkHeader_.data(), static_cast<uint32_t>(chunkHeader_.size()))) {
        Reject(stream, "the chunk header cannot be read");
        return;
    }
    const uint32_t headerSize = chunkHeader_[kChunkHeaderSizeOffset / 4];
    const uint32_t payloadSize = chunkHeader_[kChunkPayloadSizeOffset / 4];
    const auto type = static_cast<int32_t>(chunkHeader_[kChunkTypeOffset / 4] & 0xFF);
    // The lower bound keeps headerSize - kChunkHeaderSize from wrapping, and the upper bound does
    // the same for the subtraction from budget.
    if (headerSize < kChunkHeaderSize || headerSize % 4 != 0 || headerSize > budget) {
        Reject(stream, "bad chunk header size");
        return;
    }
    if (payloadSize > kMaxChunkPayloadSize) {
        Reject(stream, "chunk payload too large");
        return;
    }
    current_ = FindReceiver(type);
    budget -= headerSize;
    bytesLeft_ = payloadSize;
    // While write_ is null, CopyPayload counts the bytes down without reading them; that is how a
    // chunk without a receiver is skipped.
    write_ = nullptr;
    state_ = CopyingPayload;
    if (!current_) {
        TraceFormat("CMediaChunkParser: no receiver for chunk type %d, chunk skipped\n", type);
        return;
    }
    const ChunkBuffer header = current_->BeginChunk();
    if (!header.data || header.size < headerSize) {
        Reject(stream, "chunk header larger than its receiver's header buffer");
        return;
    }
    std::memcpy(header.data, chunkHeader_.data(), kChunkHeaderSize);
    if (!Take(stream, header.data + kChunkHeaderSize, (headerSize - kChunkHeaderSize) / 4)) {
        Reject(stream, "the chunk header cannot be read");
        return;
    }
    // Asked for only after the whole header is copied, because the receivers read the payload
    // size, and the texture receiver also the id and dimensions, from it.
    const ChunkBuffer payload = current_->GetPayloadBuffer();
    if (!payload.data || payload.size < payloadSize) {
        Reject(stream, "chunk payload larger than its receiver's buffer");
        return;
    }
    write_ = payload.data;
}

// Copies what this delivery holds. With a budget of 2048 and a 24-byte header, a payload of 5000
// bytes arrives as 2024, 2048 and 928 bytes.
void CMediaChunkParser::CopyPayload(IRVStreamDevice* stream, uint32_t budget) {
    const uint32_t bytes = bytesLeft_ > budget ? budget : bytesLeft_;
    if (write_) {
        // Only whole words are read: a last piece of 10 bytes copies 8, and a block from
        // AllocatePayload already holds zeros in the other 2.
        if (!Take(stream, write_, bytes / 4)) {
            Reject(stream, "the stream ends inside a chunk");
            return;
        }
        write_ += bytes;
    }
    bytesLeft_ -= bytes;
    if (bytesLeft_ > 0) {
        return;
    }
    if (current_) {
        current_->EndChunk();
    }
    if (--chunksLeft_ == 0) {
        current_ = nullptr;
        state_ = Done;
    } else {
        state_ = ExpectChunkHeader;
    }
}

void CMediaChunkParser::Reject(IRVStreamDevice* stream, const char* reason) {
    TraceFormat("CMediaChunkParser: %s, the load fails\n", reason);
    // Set before Finish, so that an Abort that follows finds a state other than Done and reaches
    // the whole receiver list.
    state_ = Rejected;
    stream->Finish();
}

void CMediaChunkParser::Abort(IRVStreamDevice*) {
    if (state_ == Done) {
        if (current_) {
            current_->Abort();
        }
    } else {
        // Receivers without a chunk in progress are told too: the scope receiver must report a
        // failed load even if its image was complete or had not begun.
        ForEachNode<IReceiver>(receivers_, [](IReceiver* receiver) { receiver->Abort(); });
    }
    current_ = nullptr;
}

int32_t CMediaChunkParser::Begin() {
    // Needed before each stream: a finished one leaves Done behind, which would finish the next
    // stream at its first delivery.
    state_ = ExpectStreamHeader;
    chunksLeft_ = 0;
    current_ = nullptr;
    return 0;
}

void CMediaChunkParser::AddReceiver(IReceiver* receiver) {
    receivers_.Insert(receiver, 0);
}

void CMediaChunkParser::RemoveReceiver(IReceiver* receiver) {
    if (current_ == receiver) {
        current_ = nullptr;
    }
    receivers_.Remove(receiver);
}

void CMediaChunkParser::Update() {
    ForEachNode<IReceiver>(receivers_, [](IReceiver* receiver) { receiver->Update(); });
}

IReceiver* CMediaChunkParser::FindReceiver(int32_t type) {
    return FindNode<IReceiver>(receivers_,
                               [type](IReceiver* receiver) { return receiver->GetType() == type; });
}
