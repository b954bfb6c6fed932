/*
 * Checks the byte layout of the archive format by building small images in memory and reading them
 * back through a ByteView at fixed offsets. StreamBuilder collects chunks and lays each one out on
 * whole sectors behind a header sector; ArchiveWriter then puts finished streams at sector offsets
 * in one archive. The expected numbers are literal, so a change to a header size, the padding or
 * the order of fields shows up here. WaveImage is checked on its own, and the last test compares
 * the file on disk with the image built in memory.
 */
#include "tools/archive/ArchiveWriter.h"
#include "core/stream/ArchiveFormat.h"
#include "foundation/util/ByteView.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

using archive::ArchiveWriter;
using archive::Bytes;
using archive::RawChunk;
using archive::StreamBuilder;

// The view is made from the vector's own pointer and length, so the tests keep the bytes in a
// local that outlives it.
ByteView View(const Bytes& bytes) {
    return ByteView(bytes.data(), bytes.size());
}

// The five sectors are one for the stream header, one for the texture (24 + 8 bytes), two for the
// scope image (16 + 3000 bytes) and one for the sample (24 + 8 bytes).
TEST(StreamBuilder, WritesTheHeaderSectorThenEachChunkOnItsOwnSectors) {
    StreamBuilder stream;
    stream.AddTexture(9, 2, 1, {archive::Texel(1, 2, 3, 4), archive::Texel(5, 6, 7, 8)});
    stream.AddScopeImage(Bytes(3000, 0xAA));
    stream.AddSample(33, Bytes{1, 2, 3, 4, 5});
    const Bytes bytes = stream.Build();
    const ByteView view = View(bytes);

    EXPECT_EQ(stream.GetSectorCount(), 5u);
    ASSERT_EQ(bytes.size(), 5u * kSectorSize);
    EXPECT_EQ(view.U32(kStreamChunkCountOffset), 3u);
    EXPECT_EQ(stream.GetChunkOffset(0), kSectorSize);
    EXPECT_EQ(stream.GetChunkOffset(1), 2 * kSectorSize);
    EXPECT_EQ(stream.GetChunkOffset(2), 4 * kSectorSize);

    const struct {
        uint32_t offset, headerSize, payloadSize;
        uint8_t type;
    } chunks[] = {
        {kSectorSize, 24, 8, TextureChunk},
        {2 * kSectorSize, 16, 3000, ScopeImageChunk},
        {4 * kSectorSize, 24, 8, SampleChunk},
    };
    // Header sizes are the common 16 bytes plus the extension: 8 more bytes for textures and
    // samples, none for scope images.
    for (const auto& c : chunks) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(view.U32(c.offset), kChunkMagic);
        EXPECT_EQ(view.U32(c.offset + kChunkHeaderSizeOffset), c.headerSize);
        EXPECT_EQ(view.U32(c.offset + kChunkPayloadSizeOffset), c.payloadSize);
        EXPECT_EQ(view.U8(c.offset + kChunkTypeOffset), c.type);
    }
    // Texture extension: id, width, height; texels red first.
    EXPECT_EQ(view.U32(kSectorSize + 16), 9u);
    EXPECT_EQ(view.U16(kSectorSize + 20), 2u);
    EXPECT_EQ(view.U16(kSectorSize + 22), 1u);
    EXPECT_EQ(view.U32(kSectorSize + 24), 0x04030201u);
    // The last payload byte lies in the second of the image's two sectors, so this also shows that
    // the payload runs on across the sector boundary without a gap.
    EXPECT_EQ(view.U8(2 * kSectorSize + 16 + 2999), 0xAA);
    // Sample extension: id and data size; the payload is padded to whole words.
    EXPECT_EQ(view.U32(4 * kSectorSize + 16), 33u);
    // Five bytes were given, but the stored size is the padded 8; the two checks below find the
    // last real byte and the first padding byte.
    EXPECT_EQ(view.U32(4 * kSectorSize + 20), 8u);
    EXPECT_EQ(view.U8(4 * kSectorSize + 24 + 4), 5u);
    EXPECT_EQ(view.U8(4 * kSectorSize + 24 + 5), 0u);
}

// The 16-byte chunk header counts towards the sector. A payload of 2032 fills one sector exactly
// (16 + 2032 = 2048), and 2036 spills into a second; the header sector adds one to each total.
TEST(StreamBuilder, ChunkSizesDecideTheSectorsTheyTake) {
    const struct {
        size_t payload;
        uint32_t sectors;
    } cases[] = {{0, 2}, {2032, 2}, {2036, 3}, {2 * 2048 - 16, 3}, {2 * 2048 - 12, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        EXPECT_EQ(StreamBuilder().AddScopeImage(Bytes(c.payload)).GetSectorCount(), c.sectors);
    }
}

// The overrides change what is stored, not where the data goes. The real header is 16 + 4 = 20
// bytes, and although 18 is written as its size, the payload still begins at byte 20.
TEST(StreamBuilder, OverridesAndCountsAreStoredAsGiven) {
    RawChunk chunk;
    chunk.type = 77;
    chunk.extension = {1, 2, 3, 4};
    chunk.payload = Bytes(10, 1);
    chunk.headerSizeOverride = 18;
    chunk.payloadSizeOverride = 0xFFFFFFFF;
    const Bytes bytes = StreamBuilder().AddChunk(chunk).SetChunkCount(0).Build();
    const ByteView view = View(bytes);
    EXPECT_EQ(view.U32(kStreamChunkCountOffset), 0u);
    EXPECT_EQ(view.U32(kSectorSize + kChunkHeaderSizeOffset), 18u);
    EXPECT_EQ(view.U32(kSectorSize + kChunkPayloadSizeOffset), 0xFFFFFFFFu);
    EXPECT_EQ(view.U8(kSectorSize + kChunkTypeOffset), 77u);
    EXPECT_EQ(view.U8(kSectorSize + 16), 1u);
    EXPECT_EQ(view.U8(kSectorSize + 20), 1u);
}

// A 2 x 2 texture needs four texels and gets three.
TEST(StreamBuilder, TexelCountMustMatchTheSize) {
    StreamBuilder stream;
    EXPECT_THROW(stream.AddTexture(1, 2, 2, {1, 2, 3}), std::invalid_argument);
}

// Two 16-bit samples after the 44-byte header make 48 bytes. The RIFF size leaves out its own
// first 8 bytes, giving 40, and the byte rate is 22050 x 2 channels x 2 bytes = 88200.
TEST(WaveImage, IsARiffWaveOf16BitPcm) {
    const Bytes wave = archive::WaveImage(2, 22050, {1, -1});
    const ByteView view = View(wave);
    ASSERT_EQ(wave.size(), 48u);
    EXPECT_EQ(Bytes(wave.begin(), wave.begin() + 4), (Bytes{'R', 'I', 'F', 'F'}));
    EXPECT_EQ(view.U32(4), 40u);
    EXPECT_EQ(Bytes(wave.begin() + 8, wave.begin() + 16), (Bytes{'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}));
    EXPECT_EQ(view.U16(20), 1u);
    EXPECT_EQ(view.U16(22), 2u);
    EXPECT_EQ(view.U32(24), 22050u);
    EXPECT_EQ(view.U32(28), 88200u);
    EXPECT_EQ(view.U16(32), 4u);
    EXPECT_EQ(view.U16(34), 16u);
    EXPECT_EQ(view.U32(40), 4u);
    EXPECT_EQ(view.I16(46), -1);
}

// Append continues after the furthest stream: with one stream at sectors 10 and 11 it returns 12,
// although sectors 2 to 9 are free. Place can still fill such a gap, and doing so leaves the total
// at 14 sectors.
TEST(ArchiveWriter, PlacesStreamsOnSectorsAndPadsTheGaps) {
    ArchiveWriter writer;
    const StreamBuilder one = StreamBuilder().AddScopeImage(Bytes(100, 1));
    EXPECT_EQ(writer.Append(one), 0u);
    EXPECT_EQ(writer.GetNextOffset(), 2 * kSectorSize);
    writer.Place(10 * kSectorSize, StreamBuilder().AddScopeImage(Bytes(100, 2)));
    EXPECT_EQ(writer.Append(one), 12 * kSectorSize);
    writer.Place(4 * kSectorSize, one);

    const Bytes bytes = writer.Build();
    ASSERT_EQ(bytes.size(), 14u * kSectorSize);
    EXPECT_EQ(bytes.size() % kSectorSize, 0u);
    EXPECT_EQ(View(bytes).U32(10 * kSectorSize + kStreamChunkCountOffset), 1u);
    EXPECT_EQ(bytes[11 * kSectorSize + 16], 2u);
    EXPECT_EQ(bytes[3 * kSectorSize], 0u);
    EXPECT_EQ(bytes[5 * kSectorSize + 16], 1u);
}

// The placed stream covers sectors 4 and 5. Starting at 3 or 5 collides with it, while 2 and 6
// only touch its ends and are accepted. Offset 100 would overlap nothing, so that call is refused
// for its alignment alone.
TEST(ArchiveWriter, RefusesMisalignedAndOverlappingStreams) {
    ArchiveWriter writer;
    const StreamBuilder two = StreamBuilder().AddScopeImage(Bytes(100));
    writer.Place(4 * kSectorSize, two);
    EXPECT_THROW(writer.Place(100, two), std::invalid_argument);
    EXPECT_THROW(writer.Place(3 * kSectorSize, two), std::invalid_argument);
    EXPECT_THROW(writer.Place(5 * kSectorSize, two), std::invalid_argument);
    EXPECT_NO_THROW(writer.Place(2 * kSectorSize, two));
    EXPECT_NO_THROW(writer.Place(6 * kSectorSize, two));
}

TEST(ArchiveWriter, WritesTheFile) {
    testing_support::TempFolder folder;
    ArchiveWriter writer;
    writer.Append(StreamBuilder().AddScopeImage(Bytes(10, 3)));
    writer.WriteFile(folder.Path() / "Varn5.cd");
    std::ifstream file(folder.Path() / "Varn5.cd", std::ios::binary);
    // The stream buffer iterator takes raw characters; a formatted istream_iterator would skip
    // bytes that look like white space.
    const Bytes written{std::istreambuf_iterator<char>(file), {}};
    EXPECT_EQ(written, writer.Build());
    // The parent folder does not exist, and WriteFile reports this instead of creating it.
    EXPECT_THROW(writer.WriteFile(folder.Path() / "missing" / "Varn5.cd"), std::runtime_error);
}

} // namespace
