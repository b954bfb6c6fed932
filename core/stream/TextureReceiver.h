#pragma once

#include "core/stream/ArchiveFormat.h"
#include "core/stream/Receiver.h"

#include <array>
#include <memory>

// A texture chunk received: its header with the extension {u32 texture id, u16 width, u16 height} and its
// texels.
class CTxtEvent : public CElement {
public:
    std::array<uint8_t, kTextureChunkHeaderSize> header{};
    std::unique_ptr<uint8_t[]> texels;
    uint32_t uploaded = 0;

    uint32_t GetId() const;
    uint16_t GetWidth() const;
    uint16_t GetHeight() const;
    uint32_t GetPayloadSize() const;
};

// Receives texture chunks (type 2) and uploads each in the first update after it is complete, through the
// installed texture upload; frees it in the update after that. A texture whose id lies outside the texture
// table or whose payload is not width x height texels of 32 bits is refused, which fails the load.
class CTextureReceiver final : public IReceiver {
public:
    CTextureReceiver() = default;
    ~CTextureReceiver() override;
    CTextureReceiver(const CTextureReceiver&) = delete;
    CTextureReceiver& operator=(const CTextureReceiver&) = delete;

    ChunkBuffer BeginChunk() override;
    int32_t GetType() override { return TextureChunk; }
    ChunkBuffer GetPayloadBuffer() override;
    void EndChunk() override;
    void Abort() override;
    void Update() override;

private:
    std::unique_ptr<CTxtEvent> current_;
    CListControl received_;
};
