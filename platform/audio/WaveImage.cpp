/*
 * Locates the format and the sample data in a RIFF WAVE image in memory, without copying the
 * samples. ParseWaveImage checks the outer header, then has FindChunk walk the chunk list twice,
 * from the start each time, so the two chunks may come in either order. ReadFormat decodes the
 * format chunk in between. Sizes are checked against the bytes left before the data they cover is
 * read.
 */
#include "platform/audio/WaveImage.h"

#include <cstring>
#include <optional>
#include <string_view>

namespace platform {
namespace {

constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kFormatSize = 16;
constexpr std::size_t kExtraCountSize = 2;

std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Little-endian: the hex bytes 44 AC 00 00 give 44100.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Needs four readable bytes at p and an id of at least four characters.
bool IsId(const std::uint8_t* p, std::string_view id) {
    return std::memcmp(p, id.data(), 4) == 0;
}

struct Chunk {
    std::size_t offset; // of the chunk's data
    std::size_t size;
};

// The first chunk with this id among the chunks of [begin, end); chunks start on even offsets. A chunk whose
// size runs past end ends the search with an error.
std::optional<Chunk> FindChunk(const std::uint8_t* image, std::size_t begin, std::size_t end,
                               std::string_view id, std::string& error) {
    std::size_t at = begin;
    while (end - at >= kChunkHeaderSize) {
        const std::size_t size = U32(image + at + 4);
        const std::size_t data = at + kChunkHeaderSize;
        // Comparing with the bytes left, not with a sum, keeps a huge size from wrapping around.
        if (size > end - data) {
            error = "chunk size exceeds the image";
            return std::nullopt;
        }
        if (IsId(image + at, id)) {
            return Chunk{data, size};
        }
        // An odd size is followed by a pad byte, so 5 bytes of data move at by 6. If an odd last
        // chunk lacks its pad byte, at lands one past end and the search stops.
        at = data + size + (size & 1);
        if (at > end) {
            break;
        }
    }
    error = std::string("no \"") + std::string(id) + "\" chunk";
    return std::nullopt;
}

bool ReadFormat(const std::uint8_t* image, const Chunk& chunk, WaveFormat& format, std::string& error) {
    if (chunk.size < kFormatSize) {
        error = "format chunk shorter than 16 bytes";
        return false;
    }
    const std::uint8_t* p = image + chunk.offset;
    format.formatTag = U16(p);
    format.channels = U16(p + 2);
    format.samplesPerSecond = U32(p + 4);
    format.averageBytesPerSecond = U32(p + 8);
    format.blockAlign = U16(p + 12);
    format.bitsPerSample = U16(p + 14);
    format.extra.clear();
    if (format.formatTag == WaveFormat::kPcmTag) {
        return true;
    }
    if (chunk.size < kFormatSize + kExtraCountSize) {
        error = "non-PCM format without its extra-byte count";
        return false;
    }
    const std::size_t extra = U16(p + kFormatSize);
    // A 40-byte chunk leaves 40 - 16 - 2 = 22 bytes, so a count of 22 passes and 23 fails.
    if (extra > chunk.size - kFormatSize - kExtraCountSize) {
        error = "extra format bytes exceed the format chunk";
        return false;
    }
    const std::uint8_t* first = p + kFormatSize + kExtraCountSize;
    format.extra.assign(first, first + extra);
    return true;
}

} // namespace

bool ParseWaveImage(const std::uint8_t* image, std::size_t size, WaveImage& out, std::string& error) {
    if (!image || size < kChunkHeaderSize + 4 || !IsId(image, "RIFF") || !IsId(image + 8, "WAVE")) {
        error = "not a RIFF WAVE image";
        return false;
    }
    const std::size_t riffSize = U32(image + 4);
    // riffSize counts the four bytes of "WAVE", so a minimum of 4 keeps begin from passing end, as
    // FindChunk needs. Bytes after the RIFF chunk are ignored.
    if (riffSize > size - kChunkHeaderSize || riffSize < 4) {
        error = "RIFF chunk size exceeds the image";
        return false;
    }
    const std::size_t begin = kChunkHeaderSize + 4;
    const std::size_t end = kChunkHeaderSize + riffSize;
    const std::optional<Chunk> format = FindChunk(image, begin, end, "fmt ", error);
    if (!format || !ReadFormat(image, *format, out.format, error)) {
        return false;
    }
    // out.format is already filled if this search fails.
    const std::optional<Chunk> data = FindChunk(image, begin, end, "data", error);
    if (!data) {
        return false;
    }
    out.dataOffset = data->offset;
    out.dataSize = data->size;
    return true;
}

} // namespace platform
