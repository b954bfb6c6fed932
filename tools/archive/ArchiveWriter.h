#pragma once

#include "tools/archive/RecordBuilder.h"
#include "tools/archive/ScopeImageBuilder.h"
#include "tools/archive/ScopeRecords.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Writes the data archive: streams of 2048-byte sectors holding a stream header and sector-aligned chunks
// (textures, scope images, sound samples). Misuse (a texel count that does not match the size, overlapping
// or misaligned streams) throws std::invalid_argument.
namespace archive {

// One chunk as it goes into the stream. The header size is 16 plus the extension; the payload is padded to
// whole 32-bit words. The overrides store other values in the header (for archives that must be wrong).
struct RawChunk {
    uint8_t type = 0;
    Bytes extension;
    Bytes payload;
    std::optional<uint32_t> headerSizeOverride;
    std::optional<uint32_t> payloadSizeOverride;
};

// A texel of a texture chunk: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
constexpr uint32_t Texel(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    return red | green << 8 | blue << 16 | static_cast<uint32_t>(alpha) << 24;
}

// One stream: its header sector with the chunk count, then its chunks, each starting on a sector.
class StreamBuilder {
public:
    StreamBuilder& AddTexture(uint32_t id, uint16_t width, uint16_t height,
                              const std::vector<uint32_t>& texels);
    StreamBuilder& AddScopeImage(const Bytes& image);
    StreamBuilder& AddSample(uint32_t id, const Bytes& waveImage);
    StreamBuilder& AddChunk(RawChunk chunk);
    // Stores this chunk count in the header instead of the number of chunks.
    StreamBuilder& SetChunkCount(uint32_t count);

    // The stream's sectors: header sector, then every chunk rounded up to whole sectors.
    Bytes Build() const;
    uint32_t GetSectorCount() const;
    // The byte offset of chunk index from the stream start.
    uint32_t GetChunkOffset(size_t index) const;

private:
    std::vector<RawChunk> chunks_;
    std::optional<uint32_t> chunkCount_;
};

// A RIFF WAVE image of 16-bit PCM samples, for sample chunks.
Bytes WaveImage(uint16_t channels, uint32_t sampleRate, const std::vector<int16_t>& samples);

// The archive: streams placed at sector-aligned byte offsets (which are also the scope ids of the scopes
// they hold); gaps are zero. The file is a whole number of sectors, so the sector after each stream's last
// chunk is delivered.
class ArchiveWriter {
public:
    // Places the stream after the last one; gives its byte offset.
    uint32_t Append(const StreamBuilder& stream);
    // Places the stream at a sector-aligned offset where it overlaps no other.
    void Place(uint32_t offset, const StreamBuilder& stream);
    // The offset Append would give the next stream.
    uint32_t GetNextOffset() const;

    Bytes Build() const;
    void WriteFile(const std::filesystem::path& path) const;

private:
    struct Placed {
        uint32_t offset;
        Bytes bytes;
    };
    std::vector<Placed> streams_;
};

// Writes bytes to a file, replacing it; throws std::runtime_error when the file cannot be written.
void WriteBytes(const std::filesystem::path& path, const Bytes& bytes);

} // namespace archive
