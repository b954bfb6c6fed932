/*
 * Collects texture chunks during delivery and uploads them from Update. A chunk's event is checked
 * against its own header before memory is allocated for the texels, and joins the list once the
 * payload is in. From there it passes through two updates, one that uploads it and one that frees
 * it.
 */
#include "core/stream/TextureReceiver.h"

#include "core/stream/TextureUpload.h"
#include "foundation/util/ByteView.h"
#include "foundation/util/Trace.h"

namespace {

ITextureUpload* installedUpload = nullptr;

constexpr size_t kPayloadSlack = 4;

} // namespace

void SetTextureUpload(ITextureUpload* upload) {
    installedUpload = upload;
}

ITextureUpload* GetTextureUpload() {
    return installedUpload;
}

uint32_t CTxtEvent::GetId() const {
    return ByteView(header.data(), header.size()).U32(kTextureChunkIdOffset);
}

uint16_t CTxtEvent::GetWidth() const {
    return ByteView(header.data(), header.size()).U16(kTextureChunkWidthOffset);
}

uint16_t CTxtEvent::GetHeight() const {
    return ByteView(header.data(), header.size()).U16(kTextureChunkHeightOffset);
}

uint32_t CTxtEvent::GetPayloadSize() const {
    return ByteView(header.data(), header.size()).U32(kChunkPayloadSizeOffset);
}

CTextureReceiver::~CTextureReceiver() {
    DeleteAllNodes(received_);
}

ChunkBuffer CTextureReceiver::BeginChunk() {
    current_ = std::make_unique<CTxtEvent>();
    return {current_->header.data(), current_->header.size()};
}

ChunkBuffer CTextureReceiver::GetPayloadBuffer() {
    if (!current_) {
        return {};
    }
    // The parser has already held this size to kMaxChunkPayloadSize, which bounds the allocation
    // below.
    const uint32_t payload = current_->GetPayloadSize();
    // Computed in 64 bits: 32768 x 32768 x 4 is 2^32, which in 32 bits would wrap to 0 and match
    // an empty payload. A 256 x 128 texture needs exactly 131072 bytes.
    const uint64_t expected = uint64_t{current_->GetWidth()} * current_->GetHeight() * 4;
    if (current_->GetId() >= kTextureTableSize || payload != expected) {
        TraceFormat("CTextureReceiver: texture %u (%ux%u, %u bytes) refused\n", current_->GetId(),
                    unsigned{current_->GetWidth()}, unsigned{current_->GetHeight()}, payload);
        return {};
    }
    current_->texels = AllocatePayload(payload, kPayloadSlack);
    return {current_->texels.get(), payload + kPayloadSlack};
}

void CTextureReceiver::EndChunk() {
    if (current_) {
        received_.Insert(current_.release(), 0);
    }
}

void CTextureReceiver::Abort() {
    // Textures completed earlier in the stream are already in the list and are still uploaded.
    current_.reset();
}

void CTextureReceiver::Update() {
    ForEachNode<CTxtEvent>(received_, [this](CTxtEvent* event) {
        // Uploaded in an earlier update, so its texels are released now. Until then they stay
        // valid after the UploadTexture call.
        if (event->uploaded) {
            received_.Remove(event);
            delete event;
            return;
        }
        TraceFormat("Loaded texture..   ID:%i , (WxH): %ix%i\n", static_cast<int>(event->GetId()),
                    event->GetWidth(), event->GetHeight());
        if (ITextureUpload* upload = GetTextureUpload()) {
            // The 32 bits per texel match the 4 bytes per texel that GetPayloadBuffer demanded.
            upload->UploadTexture(event->GetId(), event->GetWidth(), event->GetHeight(), 32,
                                  event->texels.get(), 1);
        }
        // Set without an installed upload as well, so the event is still freed in the next update.
        event->uploaded = 1;
    });
}
