#pragma once

#include <cstdint>

// The layout of the data archive: a stream of 2048-byte sectors. A stream is its header sector (the chunk
// count at byte 20) followed by its chunks, each starting on a sector boundary with a 16-byte header
// {u32 magic, u32 header size, u32 payload size, u8 type, u8, u16}, the type's header extension and the
// payload. All values are little-endian.

inline constexpr uint32_t kSectorSize = 2048;

inline constexpr uint32_t kStreamHeaderSize = 24;
inline constexpr uint32_t kStreamChunkCountOffset = 20;

inline constexpr uint32_t kChunkMagic = 0x4349444D;
inline constexpr uint32_t kChunkHeaderSize = 16;
inline constexpr uint32_t kChunkHeaderSizeOffset = 4;
inline constexpr uint32_t kChunkPayloadSizeOffset = 8;
inline constexpr uint32_t kChunkTypeOffset = 12;

// Chunk types, with their header extensions (offsets from the chunk start).
enum ChunkType : uint8_t {
    TextureChunk = 2, // 16: u32 texture id, 20: u16 width, 22: u16 height; payload: width x height RGBA words
    ScopeImageChunk = 4, // no extension; payload: a scope image
    SampleChunk = 5,     // 16: u32 sample id, 20: u32 data size; payload: a RIFF WAVE image
};

inline constexpr uint32_t kTextureChunkHeaderSize = 24;
inline constexpr uint32_t kSampleChunkHeaderSize = 24;

inline constexpr uint32_t kTextureChunkIdOffset = 16;
inline constexpr uint32_t kTextureChunkWidthOffset = 20;
inline constexpr uint32_t kTextureChunkHeightOffset = 22;
inline constexpr uint32_t kSampleChunkIdOffset = 16;
inline constexpr uint32_t kSampleChunkDataSizeOffset = 20;

static_assert(kTextureChunkIdOffset == kChunkHeaderSize && kSampleChunkIdOffset == kChunkHeaderSize);
static_assert(kTextureChunkHeightOffset + 2 == kTextureChunkHeaderSize);
static_assert(kSampleChunkDataSizeOffset + 4 == kSampleChunkHeaderSize);

// Payloads larger than this are refused: no chunk of the archive comes near it, and a hostile size must
// not decide how much memory a load takes.
inline constexpr uint32_t kMaxChunkPayloadSize = 64u << 20;
