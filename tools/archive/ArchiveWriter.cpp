/*
 * Turns textures, scope images and samples into sector-aligned stream bytes, and streams into an
 * archive file. The Add methods of StreamBuilder reduce their input to a RawChunk and queue it
 * through AddChunk; nothing is laid out until Build, which derives a chunk's position from the
 * chunks queued before it. ArchiveWriter::Place builds the stream at once and keeps the bytes, so
 * chunks added to that builder afterwards do not reach the archive. ArchiveWriter::Build then
 * copies the placed streams into one zeroed buffer, which WriteFile passes to WriteBytes.
 */
#include "tools/archive/ArchiveWriter.h"

#include "core/stream/ArchiveFormat.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace archive {
namespace {

// Gives bytes, not a word count: 5 becomes 8, while 8 and 0 stay as they are.
uint32_t PaddedToWords(size_t size) {
    return static_cast<uint32_t>((size + 3) / 4 * 4);
}

// The override changes only the stored number; SectorsOf and Build keep using the real extension
// size for the layout.
uint32_t HeaderSizeOf(const RawChunk& chunk) {
    return chunk.headerSizeOverride.value_or(kChunkHeaderSize +
                                             static_cast<uint32_t>(chunk.extension.size()));
}

// Sectors the chunk occupies as written: its header, extension and padded payload, rounded up.
uint32_t SectorsOf(const RawChunk& chunk) {
    // With a 16-byte header, 2048-byte sectors and no extension, a 2030-byte payload is padded to
    // 2032 and fills one sector exactly; 2033 bytes are padded to 2036 and need two.
    const size_t bytes = kChunkHeaderSize + chunk.extension.size() + PaddedToWords(chunk.payload.size());
    return static_cast<uint32_t>((bytes + kSectorSize - 1) / kSectorSize);
}

// Stores the low byte first whatever the host's byte order: 0x800 becomes 00 08 00 00. The four
// bytes must already exist, since nothing here grows the buffer.
void Put32(Bytes& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

} // namespace

StreamBuilder& StreamBuilder::AddTexture(uint32_t id, uint16_t width, uint16_t height,
                                         const std::vector<uint32_t>& texels) {
    // The cast makes the product a size_t; two uint16_t factors would otherwise be multiplied as
    // int, which 65535 x 65535 overflows. The check comes before anything is queued, so a throw
    // leaves the builder unchanged.
    if (texels.size() != static_cast<size_t>(width) * height) {
        throw std::invalid_argument("texel count does not match the texture size");
    }
    RawChunk chunk;
    chunk.type = TextureChunk;
    RecordBuilder extension;
    // The layout offsets count from the chunk start, but the extension begins behind the common
    // header, hence the subtraction here and in the Set calls. Zeroing first creates the bytes
    // that those calls overwrite.
    extension.Zeros(kTextureChunkHeaderSize - kChunkHeaderSize);
    extension.SetU32(kTextureChunkIdOffset - kChunkHeaderSize, id);
    extension.SetU16(kTextureChunkWidthOffset - kChunkHeaderSize, width);
    extension.SetU16(kTextureChunkHeightOffset - kChunkHeaderSize, height);
    chunk.extension = extension.GetBytes();
    RecordBuilder payload;
    for (uint32_t texel : texels) {
        payload.U32(texel);
    }
    chunk.payload = payload.GetBytes();
    return AddChunk(std::move(chunk));
}

// Has neither an id nor an extension, so the image starts directly behind the common header.
StreamBuilder& StreamBuilder::AddScopeImage(const Bytes& image) {
    RawChunk chunk;
    chunk.type = ScopeImageChunk;
    chunk.payload = image;
    return AddChunk(std::move(chunk));
}

StreamBuilder& StreamBuilder::AddSample(uint32_t id, const Bytes& waveImage) {
    RawChunk chunk;
    chunk.type = SampleChunk;
    RecordBuilder extension;
    extension.Zeros(kSampleChunkHeaderSize - kChunkHeaderSize);
    extension.SetU32(kSampleChunkIdOffset - kChunkHeaderSize, id);
    // Stores the padded size, the same number Build puts in the chunk header: a 45-byte image is
    // recorded as 48. The payload itself stays unpadded, and Build's zeroed buffer supplies the
    // missing bytes.
    extension.SetU32(kSampleChunkDataSizeOffset - kChunkHeaderSize, PaddedToWords(waveImage.size()));
    chunk.extension = extension.GetBytes();
    chunk.payload = waveImage;
    return AddChunk(std::move(chunk));
}

StreamBuilder& StreamBuilder::AddChunk(RawChunk chunk) {
    chunks_.push_back(std::move(chunk));
    return *this;
}

// Affects only the stored number; Build still writes all queued chunks and sizes the stream by
// them.
StreamBuilder& StreamBuilder::SetChunkCount(uint32_t count) {
    chunkCount_ = count;
    return *this;
}

uint32_t StreamBuilder::GetChunkOffset(size_t index) const {
    // Starts at 1 for the header sector, so chunk 0 lies at one sector. An index past the last
    // chunk gives the end of the stream, which GetSectorCount relies on.
    uint32_t sectors = 1;
    for (size_t i = 0; i < index && i < chunks_.size(); ++i) {
        sectors += SectorsOf(chunks_[i]);
    }
    return sectors * kSectorSize;
}

uint32_t StreamBuilder::GetSectorCount() const {
    return GetChunkOffset(chunks_.size()) / kSectorSize;
}

Bytes StreamBuilder::Build() const {
    // The zero fill doubles as payload padding and as the unused rest of each sector.
    Bytes bytes(static_cast<size_t>(GetSectorCount()) * kSectorSize, 0);
    Put32(bytes, kStreamChunkCountOffset, chunkCount_.value_or(static_cast<uint32_t>(chunks_.size())));
    for (size_t i = 0; i < chunks_.size(); ++i) {
        const RawChunk& chunk = chunks_[i];
        const size_t start = GetChunkOffset(i);
        Put32(bytes, start, kChunkMagic);
        Put32(bytes, start + kChunkHeaderSizeOffset, HeaderSizeOf(chunk));
        Put32(bytes, start + kChunkPayloadSizeOffset,
              chunk.payloadSizeOverride.value_or(PaddedToWords(chunk.payload.size())));
        bytes[start + kChunkTypeOffset] = chunk.type;
        std::copy(chunk.extension.begin(), chunk.extension.end(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(start + kChunkHeaderSize));
        // Positioned by the real extension size, so a header size override cannot shift the
        // payload.
        std::copy(chunk.payload.begin(), chunk.payload.end(),
                  bytes.begin() +
                      static_cast<std::ptrdiff_t>(start + kChunkHeaderSize + chunk.extension.size()));
    }
    return bytes;
}

Bytes WaveImage(uint16_t channels, uint32_t sampleRate, const std::vector<int16_t>& samples) {
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    const uint16_t blockAlign = static_cast<uint16_t>(channels * 2);
    RecordBuilder wave;
    // The RIFF size leaves out its own first 8 bytes, hence 36 plus the data: 100 samples make 200
    // data bytes and a size of 236. The 16 is the length of the format block.
    wave.Text("RIFF").U32(36 + dataSize).Text("WAVEfmt ").U32(16);
    // Format 1 is PCM. For mono at 22050 Hz the block align is 2 and the byte rate 44100.
    wave.U16(1).U16(channels).U32(sampleRate).U32(sampleRate * blockAlign).U16(blockAlign).U16(16);
    wave.Text("data").U32(dataSize);
    for (int16_t sample : samples) {
        wave.I16(sample);
    }
    return wave.GetBytes();
}

// Takes the largest end, not that of the stream placed last, because Place accepts offsets in any
// order. An empty archive gives 0.
uint32_t ArchiveWriter::GetNextOffset() const {
    uint32_t next = 0;
    for (const Placed& stream : streams_) {
        next = std::max(next, stream.offset + static_cast<uint32_t>(stream.bytes.size()));
    }
    return next;
}

uint32_t ArchiveWriter::Append(const StreamBuilder& stream) {
    const uint32_t offset = GetNextOffset();
    Place(offset, stream);
    return offset;
}

void ArchiveWriter::Place(uint32_t offset, const StreamBuilder& stream) {
    if (offset % kSectorSize != 0) {
        throw std::invalid_argument("stream offset is not on a sector boundary");
    }
    // Built before the remaining checks because they need the size. The stream is stored only
    // after the last check, so a throw leaves the archive as it was.
    Bytes bytes = stream.Build();
    // Widened to 64 bits so that an end beyond 4 GiB reaches the limit check below instead of
    // wrapping.
    const uint64_t end = static_cast<uint64_t>(offset) + bytes.size();
    for (const Placed& other : streams_) {
        // Ends are exclusive: a stream ending at 4096 and another starting at 4096 do not overlap.
        if (offset < other.offset + other.bytes.size() && other.offset < end) {
            throw std::invalid_argument("streams overlap");
        }
    }
    // Keeping ends at least a sector below the 32-bit limit lets GetNextOffset add in 32 bits
    // without wrapping.
    if (end + kSectorSize > UINT32_MAX) {
        throw std::invalid_argument("archive larger than 4 GiB");
    }
    streams_.push_back({offset, std::move(bytes)});
}

Bytes ArchiveWriter::Build() const {
    Bytes bytes(GetNextOffset(), 0);
    // Copy order does not matter, since Place has ruled out overlaps.
    for (const Placed& stream : streams_) {
        std::copy(stream.bytes.begin(), stream.bytes.end(), bytes.begin() + stream.offset);
    }
    return bytes;
}

void ArchiveWriter::WriteFile(const std::filesystem::path& path) const {
    WriteBytes(path, Build());
}

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing first flushes the buffered bytes, so the single check below catches a failed open,
    // write or flush.
    file.close();
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

} // namespace archive
