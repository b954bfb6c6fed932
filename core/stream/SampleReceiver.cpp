/*
 * Collects sound samples in two stages. During delivery an event holds the header and image of the
 * current chunk, and a completed event moves to a list; Update later empties that list into the
 * installed sink.
 */
#include "core/stream/SampleReceiver.h"

#include "core/stream/SampleSink.h"
#include "foundation/util/ByteView.h"

namespace {

ISampleSink* installedSink = nullptr;

constexpr size_t kPayloadSlack = 4;

} // namespace

void SetSampleSink(ISampleSink* sink) {
    installedSink = sink;
}

ISampleSink* GetSampleSink() {
    return installedSink;
}

uint32_t SSampleEvent::GetId() const {
    return ByteView(header.data(), header.size()).U32(kSampleChunkIdOffset);
}

uint32_t SSampleEvent::GetPayloadSize() const {
    return ByteView(header.data(), header.size()).U32(kChunkPayloadSizeOffset);
}

CSampleReceiver::~CSampleReceiver() {
    DeleteAllNodes(received_);
}

ChunkBuffer CSampleReceiver::BeginChunk() {
    current_ = std::make_unique<SSampleEvent>();
    return {current_->header.data(), current_->header.size()};
}

ChunkBuffer CSampleReceiver::GetPayloadBuffer() {
    // Without a BeginChunk there is no header to size the block from; the empty buffer makes the
    // parser refuse the chunk.
    if (!current_) {
        return {};
    }
    const uint32_t payload = current_->GetPayloadSize();
    current_->data = AllocatePayload(payload, kPayloadSlack);
    return {current_->data.get(), payload + kPayloadSlack};
}

void CSampleReceiver::EndChunk() {
    if (current_) {
        received_.Insert(current_.release(), 0);
    }
}

void CSampleReceiver::Abort() {
    // Drops only the unfinished sample; completed ones stay in the list and still reach the sink.
    current_.reset();
}

void CSampleReceiver::Update() {
    ForEachNode<SSampleEvent>(received_, [this](SSampleEvent* event) {
        // Unlinked before it is deleted, which relies on ForEachNode allowing the visited node to
        // be removed.
        received_.Remove(event);
        if (ISampleSink* sink = GetSampleSink()) {
            // Dropped first, so that the new sample replaces a loaded one with the same id. The id
            // and size come from the header, so moving the data out does not affect them.
            sink->DropSample(event->GetId());
            sink->AddSample(event->GetId(), std::move(event->data), event->GetPayloadSize());
        }
        delete event;
    });
}
