/*
 * Feeds small archives built by the tests into a CMediaChunkParser and checks the receiver calls,
 * the delivered bytes and the parser's state after each sector. Data runs from the stream through
 * ParserTap into the parser, which hands a chunk to the registered FakeReceiver of its type. Both
 * receivers write to one log, so the order of calls between them can be compared too. A run needs
 * parser.Begin() before StartStream.
 */
#include "core/stream/ChunkParser.h"
#include "platform/TraceSink.h"
#include "tests/core/PcStreamFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Log = std::vector<std::string>;
using archive::RawChunk;
using archive::StreamBuilder;

// A receiver that logs its calls and keeps every completed chunk.
class FakeReceiver : public IReceiver {
public:
    FakeReceiver(Log& log, std::string name, int32_t type, size_t headerRoom, size_t payloadRoom = 1 << 20)
        : log_(log), name_(std::move(name)), type_(type), header_(headerRoom), payload_(payloadRoom) {}

    // Hands out the buffer with its room, so that the parser can refuse a header that would not
    // fit. The vectors are not resized after construction, which keeps the pointers valid for the
    // whole chunk.
    ChunkBuffer BeginChunk() override {
        log_.push_back(name_ + " begin");
        return {header_.data(), header_.size()};
    }
    int32_t GetType() override { return type_; }
    ChunkBuffer GetPayloadBuffer() override {
        log_.push_back(name_ + " payload");
        return {payload_.data(), payload_.size()};
    }
    void EndChunk() override {
        log_.push_back(name_ + " end");
        // The size is read from the header the parser has written into header_. The slice below
        // relies on the parser having refused any payloadSize above the room of payload_. The next
        // chunk reuses both buffers, so copies are kept.
        uint32_t payloadSize = 0;
        std::memcpy(&payloadSize, header_.data() + kChunkPayloadSizeOffset, 4);
        headers.push_back(header_);
        payloads.emplace_back(payload_.begin(), payload_.begin() + payloadSize);
    }
    void Abort() override { log_.push_back(name_ + " abort"); }
    void Update() override { log_.push_back(name_ + " update"); }

    std::vector<std::vector<uint8_t>> headers;
    std::vector<std::vector<uint8_t>> payloads;

private:
    Log& log_;
    std::string name_;
    int32_t type_;
    std::vector<uint8_t> header_;
    std::vector<uint8_t> payload_;
};

// Stands between the stream and the parser and records the parser's state after every sector.
class ParserTap : public IRVStreamReceiver {
public:
    explicit ParserTap(CMediaChunkParser& parser) : parser_(parser) {}
    int32_t OnData(IRVStreamDevice* stream, uint32_t budget, uint32_t reserved) override {
        parser_.OnData(stream, budget, reserved);
        // Sampled after the parser has handled the data, one entry per call. The state lists in
        // the tests end in 6, 6: one from the sector that ends the parsing and one from the call
        // that finishes the stream.
        states.push_back(parser_.GetState());
        return 1;
    }
    void Abort(IRVStreamDevice* stream) override { parser_.Abort(stream); }

    std::vector<int32_t> states;

private:
    CMediaChunkParser& parser_;
};

std::vector<uint8_t> Counting(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) {
        // i * 7 repeats every 256 bytes, so i / 256 is added to tell the blocks apart: byte 0 is
        // 0, byte 256 is 1 and byte 2048 is 8. A sector copied to the wrong place therefore shows
        // up in a comparison.
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
    }
    return bytes;
}

RawChunk Chunk(uint8_t type, size_t payloadSize, std::vector<uint8_t> extension = {}) {
    RawChunk chunk;
    chunk.type = type;
    chunk.extension = std::move(extension);
    chunk.payload = Counting(payloadSize);
    return chunk;
}

class ChunkParserTest : public StreamFixture {
protected:
    ChunkParserTest() {
        parser.AddReceiver(&scope);
        parser.AddReceiver(&texture);
    }

    // Streams the archive, written to a file of its own, from offset through the parser; gives the updates
    // it took.
    int Parse(const archive::ArchiveWriter& writer, uint32_t offset = 0) {
        IRVLocation* location = OpenArchive(writer, "archive" + std::to_string(archives_++) + ".cd");
        parser.Begin();
        Stream().StartStream(location, &tap, offset);
        return RunUntilIdle();
    }

    int Parse(const StreamBuilder& stream) {
        archive::ArchiveWriter writer;
        writer.Append(stream);
        return Parse(writer);
    }

    // Declaration order matters: the receivers refer to log, the parser points to the receivers
    // and tap refers to the parser, so each is built after and destroyed before what it uses.
    // scope has room for a bare 16-byte header, texture for 8 bytes more.
    Log log;
    FakeReceiver scope{log, "scope", ScopeImageChunk, 16, 16384};
    FakeReceiver texture{log, "texture", TextureChunk, 24};
    CMediaChunkParser parser;
    ParserTap tap{parser};

private:
    int archives_ = 0;
};

// With a 16-byte chunk header, 2032 bytes of payload fill a 2048-byte sector exactly. At 2036
// bytes, 4 are left for a second sector, which adds the state 4 before the final ones.
TEST_F(ChunkParserTest, PayloadOf2032BytesFitsOneSectorAnd2036TakeTwo) {
    const struct {
        size_t payload;
        std::vector<int32_t> states;
    } cases[] = {
        {2032, {2, 6, 6}},
        {2036, {2, 4, 6, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        scope.payloads.clear();
        tap.states.clear();
        Parse(StreamBuilder().AddChunk(Chunk(ScopeImageChunk, c.payload)));
        EXPECT_EQ(tap.states, c.states);
        ASSERT_EQ(scope.payloads.size(), 1u);
        EXPECT_EQ(scope.payloads[0], Counting(c.payload));
    }
}

TEST_F(ChunkParserTest, TextureCarries2024BytesInItsFirstSector) {
    std::vector<uint32_t> texels(1024);
    for (uint32_t i = 0; i < texels.size(); ++i) {
        // The product wraps modulo 2^32, and as the factor is odd all 1024 texels differ: texel
        // 255 is 0xFFFFFFFF and texel 256 is 0x01010100.
        texels[i] = i * 0x01010101u;
    }
    Parse(StreamBuilder().AddTexture(7, 32, 32, texels));
    // Sector 1: header and 2024 bytes; sector 2: 2048; sector 3: the last 24; sector 4 finishes.
    EXPECT_EQ(tap.states, (std::vector<int32_t>{2, 4, 4, 6, 6}));
    ASSERT_EQ(texture.payloads.size(), 1u);
    ASSERT_EQ(texture.payloads[0].size(), 4096u);
    EXPECT_EQ(std::memcmp(texture.payloads[0].data(), texels.data(), 4096), 0);
    uint32_t id = 0;
    std::memcpy(&id, texture.headers[0].data() + 16, 4);
    EXPECT_EQ(id, 7u);
    EXPECT_EQ(log, (Log{"texture begin", "texture payload", "texture end"}));
}

TEST_F(ChunkParserTest, EachChunkStartsOnTheSectorAfterThePreviousOne) {
    StreamBuilder stream;
    // The first chunk takes 116 bytes of its sector, 16 of header and 100 of payload. The texture
    // still begins at the next sector boundary, so each chunk accounts for one state.
    stream.AddChunk(Chunk(ScopeImageChunk, 100)).AddTexture(3, 1, 1, {archive::Texel(1, 2, 3, 4)});
    Parse(stream);
    EXPECT_EQ(tap.states, (std::vector<int32_t>{2, 2, 6, 6}));
    EXPECT_EQ(log, (Log{"scope begin", "scope payload", "scope end", "texture begin", "texture payload",
                        "texture end"}));
    ASSERT_EQ(texture.payloads.size(), 1u);
    EXPECT_EQ(texture.payloads[0], (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST_F(ChunkParserTest, StreamAtAnOffsetIsParsedFromItsHeader) {
    archive::ArchiveWriter writer;
    writer.Append(StreamBuilder().AddChunk(Chunk(ScopeImageChunk, 3000)));
    const uint32_t second = writer.Append(StreamBuilder().AddChunk(Chunk(ScopeImageChunk, 500)));
    Parse(writer, second);
    ASSERT_EQ(scope.payloads.size(), 1u);
    EXPECT_EQ(scope.payloads[0], Counting(500));
}

TEST_F(ChunkParserTest, ChunkCountOfZeroEndsTheStreamAfterItsHeader) {
    Parse(StreamBuilder().AddChunk(Chunk(ScopeImageChunk, 100)).SetChunkCount(0));
    EXPECT_EQ(tap.states, (std::vector<int32_t>{6, 6}));
    EXPECT_TRUE(log.empty());
}

TEST_F(ChunkParserTest, ChunkWithoutReceiverIsSkipped) {
    StreamBuilder stream;
    stream.AddChunk(Chunk(ScopeImageChunk, 40))
        .AddChunk(Chunk(9, 5000, {1, 2, 3, 4}))
        .AddChunk(Chunk(ScopeImageChunk, 60));
    platform::TraceCapture trace;
    Parse(stream);
    // The skipped chunk is 16 + 4 + 5000 = 5020 bytes long and covers three sectors, giving 4, 4
    // and then 2 when the next header is due. The 60-byte chunk after it arrives whole only if the
    // parser counted those sectors right.
    EXPECT_EQ(tap.states, (std::vector<int32_t>{2, 2, 4, 4, 2, 6, 6}));
    ASSERT_EQ(scope.payloads.size(), 2u);
    EXPECT_EQ(scope.payloads[1], Counting(60));
    EXPECT_NE(trace.Text().find("no receiver for chunk type 9"), std::string::npos);
}

TEST_F(ChunkParserTest, BadChunksFailTheLoad) {
    const struct {
        const char* name;
        std::function<void(RawChunk&)> spoil;
    } cases[] = {
        {"header size below 16", [](RawChunk& c) { c.headerSizeOverride = 12; }},
        {"header size not a multiple of 4", [](RawChunk& c) { c.headerSizeOverride = 18; }},
        {"header size larger than the sector", [](RawChunk& c) { c.headerSizeOverride = 2052; }},
        {"header larger than the receiver's room",
         [](RawChunk& c) {
             c.extension = {0, 0, 0, 0};
         }},
        {"payload larger than the receiver's buffer", [](RawChunk& c) { c.payload = Counting(16388); }},
        {"payload larger than any chunk",
         [](RawChunk& c) { c.payloadSizeOverride = kMaxChunkPayloadSize + 4; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        scope.payloads.clear();
        // Each case spoils one property of an otherwise valid chunk. The good chunk behind it must
        // not be delivered either, and the abort goes to texture too, though no chunk was meant
        // for it.
        RawChunk chunk = Chunk(ScopeImageChunk, 64);
        c.spoil(chunk);
        platform::TraceCapture trace;
        EXPECT_LE(Parse(StreamBuilder().AddChunk(chunk).AddChunk(Chunk(ScopeImageChunk, 64))), 2);
        EXPECT_TRUE(scope.payloads.empty());
        EXPECT_NE(std::find(log.begin(), log.end(), "scope abort"), log.end());
        EXPECT_NE(std::find(log.begin(), log.end(), "texture abort"), log.end());
        EXPECT_EQ(parser.GetState(), CMediaChunkParser::Rejected);
        EXPECT_NE(trace.Text().find("the load fails"), std::string::npos);
    }
}

TEST_F(ChunkParserTest, TruncatedArchiveFailsTheLoad) {
    // Cut inside the chunk's payload, and cut so short that the stream runs out of sectors.
    for (size_t size : {3 * kSectorSize + 10, kSectorSize + 16}) {
        SCOPED_TRACE(size);
        log.clear();
        archive::ArchiveWriter writer;
        writer.Append(StreamBuilder().AddChunk(Chunk(ScopeImageChunk, 8000)));
        std::vector<uint8_t> bytes = writer.Build();
        bytes.resize(size);
        IRVLocation* location = Open("cut" + std::to_string(size) + ".cd", bytes);
        parser.Begin();
        Stream().StartStream(location, &tap, 0);
        EXPECT_LE(RunUntilIdle(), 10);
        EXPECT_TRUE(scope.payloads.empty());
        EXPECT_NE(std::find(log.begin(), log.end(), "scope abort"), log.end());
    }
}

TEST_F(ChunkParserTest, SkippedChunkRunningPastTheEndOfTheFileFailsTheLoad) {
    archive::RawChunk huge = Chunk(9, 100);
    // No receiver takes type 9, so the parser only passes over the data. The declared 40 sectors
    // are far more than the file holds, and running out of them must still end in an abort.
    huge.payloadSizeOverride = 40 * kSectorSize;
    EXPECT_LE(Parse(StreamBuilder().AddChunk(huge)), 10);
    EXPECT_NE(std::find(log.begin(), log.end(), "scope abort"), log.end());
}

TEST_F(ChunkParserTest, StopBetweenChunksAbortsEveryReceiverStopAfterTheLastOneNone) {
    IRVLocation* location = OpenArchive([] {
        archive::ArchiveWriter writer;
        // One chunk filling sectors 1 to 5: the first update completes it, the next would finish the stream.
        writer.Append(StreamBuilder().AddChunk(Chunk(ScopeImageChunk, 5 * kSectorSize - 16)));
        return writer;
    }());
    parser.Begin();
    Stream().StartStream(location, &tap, 0);
    Update();
    EXPECT_EQ(parser.GetState(), CMediaChunkParser::Done);
    log.clear();
    Stream().Stop();
    EXPECT_TRUE(log.empty());

    parser.Begin();
    Stream().StartStream(location, &tap, 0);
    Stream().Stop();
    EXPECT_EQ(log, (Log{"scope abort", "texture abort"}));
}

TEST_F(ChunkParserTest, BeginUpdateFindAndRemove) {
    EXPECT_EQ(parser.GetState(), CMediaChunkParser::Done);
    EXPECT_EQ(parser.Begin(), 0);
    EXPECT_EQ(parser.GetState(), CMediaChunkParser::ExpectStreamHeader);
    EXPECT_EQ(parser.FindReceiver(TextureChunk), &texture);
    EXPECT_EQ(parser.FindReceiver(SampleChunk), nullptr);

    // FindReceiver gives the earliest registered receiver of a type, so this one is found only
    // once texture is removed. It is a local that dies before the fixture's parser, so it has to
    // be removed at the end.
    FakeReceiver second(log, "second texture", TextureChunk, 24);
    parser.AddReceiver(&second);
    EXPECT_EQ(parser.FindReceiver(TextureChunk), &texture);
    parser.Update();
    EXPECT_EQ(log, (Log{"scope update", "texture update", "second texture update"}));

    parser.RemoveReceiver(&texture);
    EXPECT_EQ(parser.FindReceiver(TextureChunk), &second);
    parser.RemoveReceiver(&second);
}

} // namespace
