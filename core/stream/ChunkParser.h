#pragma once

#include "core/io/StreamDevice.h"
#include "core/stream/Receiver.h"

#include <array>
#include <cstdint>

// The receiver of every archive stream: splits the delivered sectors into the stream header, chunk headers
// and payloads, and copies each payload straight into the buffer of the receiver for its chunk type.
//
// The parser checks what the stream says before it trusts it. A chunk whose header size is below 16, not a
// multiple of 4 or larger than the sector or the receiver's header buffer, or whose payload is larger than
// kMaxChunkPayloadSize or than the receiver's payload buffer, and a stream whose bytes cannot be read (it
// ends inside a chunk), end the stream as a failed load: the parser finishes the stream, and a stream that
// ends before its last chunk aborts every receiver, so the scope receiver reports
// ScopeReceiveAbortedMessage. A chunk of a type without a receiver is skipped. A chunk count of 0 ends the
// stream after its header.
class CMediaChunkParser final : public IRVStreamReceiver {
public:
    enum State : int32_t {
        Rejected = 0, // the stream was refused (a bad chunk, bytes it cannot deliver); nothing more is read
        ExpectStreamHeader = 1,
        ExpectChunkHeader = 2,
        CopyingPayload = 4,
        Done = 6, // the last chunk is in; the next sector finishes the stream
    };

    CMediaChunkParser() = default;
    CMediaChunkParser(const CMediaChunkParser&) = delete;
    CMediaChunkParser& operator=(const CMediaChunkParser&) = delete;

    int32_t OnData(IRVStreamDevice* stream, uint32_t budget, uint32_t reserved) override;
    // Aborts the current receiver, or every receiver when the stream had not reached its end.
    void Abort(IRVStreamDevice* stream) override;

    // Prepares for a new stream.
    int32_t Begin();
    // The parser does not own its receivers.
    void AddReceiver(IReceiver* receiver);
    void RemoveReceiver(IReceiver* receiver);
    void SetFlag(uint32_t flag) { flag_ = flag; }
    // Every receiver's Update, in list order.
    void Update();
    IReceiver* FindReceiver(int32_t type);

    int32_t GetState() const { return state_; }

private:
    // Reads words of the sector; false when the stream refused them.
    bool Take(IRVStreamDevice* stream, void* destination, uint32_t words);
    void ReadChunkHeader(IRVStreamDevice* stream, uint32_t& budget);
    void CopyPayload(IRVStreamDevice* stream, uint32_t budget);
    void Reject(IRVStreamDevice* stream, const char* reason);

    CListControl receivers_;
    IReceiver* current_ = nullptr;
    int32_t state_ = Done;
    uint32_t position_ = 0;
    uint32_t bytesLeft_ = 0;
    uint32_t chunksLeft_ = 0;
    // Null while a chunk without a receiver is skipped.
    uint8_t* write_ = nullptr;
    std::array<uint32_t, 6> streamHeader_{};
    std::array<uint32_t, 4> chunkHeader_{};
    uint32_t flag_ = 0;
};
