/*
 * Streams small archives through the media chunk parser into the scope, texture and sample
 * receivers and checks what comes out. While sectors arrive, the receivers just collect payloads;
 * results leave them in parser.Update, as texture uploads, samples for the sink and messages to
 * the manager. Recording objects take those results and keep copies to compare. A scope image is
 * reported as done after the stream has come through whole, so a later refused chunk or an early
 * end turns it into an abort.
 */
#include "core/component/AbsClient.h"
#include "core/scope/ScopeMessages.h"
#include "core/stream/ChunkParser.h"
#include "core/stream/SampleReceiver.h"
#include "core/stream/SampleSink.h"
#include "core/stream/ScopeImage.h"
#include "core/stream/ScopeReceiver.h"
#include "core/stream/TextureReceiver.h"
#include "core/stream/TextureUpload.h"
#include "platform/TraceSink.h"
#include "tests/core/PcStreamFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using archive::Bytes;
using archive::StreamBuilder;

struct Upload {
    uint32_t id, width, height, bits, flags;
    std::vector<uint8_t> texels;
};

class RecordingUpload : public ITextureUpload {
public:
    void UploadTexture(uint32_t id, uint32_t width, uint32_t height, uint32_t bits, const uint8_t* texels,
                       uint32_t flags) override {
        // Copies width * height * 4 bytes, four per 32-bit texel, because the bare pointer does
        // not say how long it stays valid.
        uploads.push_back(
            {id, width, height, bits, flags, std::vector<uint8_t>(texels, texels + width * height * 4)});
    }
    std::vector<Upload> uploads;
};

// Keeps samples by id as the sound library's SampleList does.
class RecordingSink : public ISampleSink {
public:
    void DropSample(uint32_t sampleId) override {
        log.push_back("drop " + std::to_string(sampleId));
        // Erasing an unknown id does nothing; that happens on the first load of a sample, which is
        // dropped before it is added.
        samples.erase(sampleId);
    }
    void AddSample(uint32_t sampleId, std::unique_ptr<uint8_t[]> image, uint32_t imageSize) override {
        log.push_back("add " + std::to_string(sampleId));
        // Copies the image, as the block passed in is freed when this call ends.
        samples[sampleId] = Bytes(image.get(), image.get() + imageSize);
    }
    std::vector<std::string> log;
    std::map<uint32_t, Bytes> samples;
};

// Stands in for the scope manager: keeps what the scope receiver reports.
class RecordingManager : public CAbsClient {
public:
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t) override {
        EXPECT_EQ(sender, nullptr);
        messages.push_back(message);
        if (message == ScopeReceiveDoneMessage) {
            auto* image = reinterpret_cast<ScopeImage*>(p1);
            // Kept for comparing addresses; the contents are copied into bytes, since the block
            // may be freed once the message is handled.
            data = image->data;
            bytes.assign(image->data, image->data + image->size);
            owned = image->owned != nullptr;
            if (keep) {
                // Takes the block over from the receiver; without this it stays with the image.
                kept = std::move(image->owned);
            }
        }
        return 0;
    }
    std::vector<uint32_t> messages;
    uint8_t* data = nullptr;
    Bytes bytes;
    bool owned = false;
    bool keep = false;
    std::unique_ptr<uint8_t[]> kept;
};

// The parser with the three receivers, as the scope manager sets them up, streaming writer archives.
class ReceiverTest : public StreamFixture {
protected:
    ReceiverTest() {
        SetTextureUpload(&upload);
        SetSampleSink(&sink);
        parser.AddReceiver(&scope);
        parser.AddReceiver(&texture);
        parser.AddReceiver(&sample);
    }
    ~ReceiverTest() override {
        // The setters were given addresses of members, so they are cleared here, before the
        // members are destroyed.
        SetTextureUpload(nullptr);
        SetSampleSink(nullptr);
    }

    // Streams the archive, written to a file of its own, to its end (without the receivers' update).
    void Receive(const StreamBuilder& stream, uint8_t* target = nullptr, uint32_t targetSize = 0) {
        archive::ArchiveWriter writer;
        writer.Append(stream);
        // A new name for each archive: under a used name, OpenLocation would give the location
        // that is already open.
        IRVLocation* location = OpenArchive(writer, "archive" + std::to_string(archives_++) + ".cd");
        parser.Begin();
        // A null target makes the scope receiver allocate a block itself. It is set before the
        // stream starts, as the payload buffer is asked for while sectors arrive.
        scope.SetTarget(target, targetSize);
        Stream().StartStream(location, &parser, 0);
        ASSERT_LT(RunUntilIdle(), 100);
    }

    // Declared ahead of the parser and receivers, so these recording objects are destroyed after
    // whatever points at them.
    RecordingUpload upload;
    RecordingSink sink;
    RecordingManager manager;
    CMediaChunkParser parser;
    CScopeReceiver scope{&manager};
    CTextureReceiver texture;
    CSampleReceiver sample;

private:
    int archives_ = 0;
};

Bytes Image(size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) {
        // Keeps the low byte: the values run 1, 14, 27, and at index 20 the sum 261 becomes 5, so
        // data shifted by a few bytes does not match.
        bytes[i] = static_cast<uint8_t>(i * 13 + 1);
    }
    return bytes;
}

// Writes a chunk header (and extension) as the parser would before asking for the payload buffer.
void PutHeader(ChunkBuffer header, uint32_t payloadSize, std::vector<uint32_t> extension) {
    // The second word is the header's full size, extension included: two extension words add 8 to
    // kChunkHeaderSize.
    std::vector<uint32_t> words{kChunkMagic, kChunkHeaderSize + 4 * static_cast<uint32_t>(extension.size()),
                                payloadSize, 0};
    words.insert(words.end(), extension.begin(), extension.end());
    ASSERT_GE(header.size, words.size() * 4);
    std::memcpy(header.data, words.data(), words.size() * 4);
}

TEST_F(ReceiverTest, TexturesAreUploadedInTheNextUpdateOnce) {
    const std::vector<uint32_t> texels{archive::Texel(1, 2, 3, 4),     archive::Texel(5, 6, 7, 8),
                                       archive::Texel(9, 10, 11, 12),  archive::Texel(13, 14, 15, 16),
                                       archive::Texel(17, 18, 19, 20), archive::Texel(21, 22, 23, 24)};
    Receive(
        StreamBuilder().AddTexture(7, 2, 3, texels).AddTexture(1023, 1, 1, {archive::Texel(0, 0, 0, 255)}));
    EXPECT_TRUE(upload.uploads.empty());

    platform::TraceCapture trace;
    parser.Update();
    ASSERT_EQ(upload.uploads.size(), 2u);
    EXPECT_EQ(upload.uploads[0].id, 7u);
    EXPECT_EQ(upload.uploads[0].width, 2u);
    EXPECT_EQ(upload.uploads[0].height, 3u);
    EXPECT_EQ(upload.uploads[0].bits, 32u);
    EXPECT_EQ(upload.uploads[0].flags, 1u);
    EXPECT_EQ(upload.uploads[0].texels,
              (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}));
    EXPECT_EQ(upload.uploads[1].id, 1023u);
    EXPECT_EQ(trace.Text(),
              "Loaded texture..   ID:7 , (WxH): 2x3\nLoaded texture..   ID:1023 , (WxH): 1x1\n");

    parser.Update();
    parser.Update();
    EXPECT_EQ(upload.uploads.size(), 2u);
}

TEST_F(ReceiverTest, TexturesOutsideTheTableOrWithTheWrongTexelCountAreRefused) {
    const struct {
        const char* name;
        uint32_t id;
        // Width in the low 16 bits, height in the high 16: 2 | 2 << 16 is 2 by 2 texels, which
        // take 16 bytes.
        uint32_t size;
        // In the last case 0xFFFF * 0xFFFF * 4 is 0x3FFF80004, whose low 32 bits are 0xFFF80004.
        // The payload equals that wrapped product, so a check done in 32 bits would accept it.
        uint32_t payload;
        bool accepted;
    } cases[] = {
        {"fits", 1023, 2 | 2 << 16, 16, true},
        {"id past the table", 1024, 2 | 2 << 16, 16, false},
        {"payload short of the texels", 5, 2 | 2 << 16, 12, false},
        {"payload beyond the texels", 5, 2 | 2 << 16, 20, false},
        {"size overflowing 32 bits", 5, 0xFFFF | 0xFFFFu << 16, 0xFFF80004, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::TraceCapture trace;
        // The receiver judges id, size and payload length from the header when asked for the
        // payload buffer, so the header has to be filled in first.
        PutHeader(texture.BeginChunk(), c.payload, {c.id, c.size});
        const ChunkBuffer payload = texture.GetPayloadBuffer();
        EXPECT_EQ(payload.data != nullptr, c.accepted);
        EXPECT_GE(payload.size, c.accepted ? c.payload : 0);
        EXPECT_EQ(trace.Text().empty(), c.accepted);
        // Drops the accepted case too, which is why no upload follows the loop.
        texture.Abort();
    }
    parser.Update();
    EXPECT_TRUE(upload.uploads.empty());
}

TEST_F(ReceiverTest, RefusedTextureFailsTheLoad) {
    archive::RawChunk bad;
    bad.type = TextureChunk;
    bad.extension = archive::RecordBuilder().U32(4).U16(2).U16(2).GetBytes();
    // 2 by 2 texels need 16 bytes, so a payload of 12 is refused. The scope image ahead of it is
    // complete, yet it is reported as aborted and not as done.
    bad.payload = Bytes(12);
    Receive(StreamBuilder().AddScopeImage(Image(64)).AddChunk(bad));
    parser.Update();
    EXPECT_TRUE(upload.uploads.empty());
    EXPECT_EQ(manager.messages, std::vector<uint32_t>{ScopeReceiveAbortedMessage});
}

TEST_F(ReceiverTest, AbortedTextureAndSampleChunksAreDropped) {
    // Abort with no chunk begun has to be harmless.
    texture.Abort();
    sample.Abort();
    PutHeader(texture.BeginChunk(), 4, {3, 1 | 1 << 16});
    ASSERT_NE(texture.GetPayloadBuffer().data, nullptr);
    texture.Abort();
    PutHeader(sample.BeginChunk(), 8, {3, 8});
    ASSERT_NE(sample.GetPayloadBuffer().data, nullptr);
    sample.Abort();
    parser.Update();
    EXPECT_TRUE(upload.uploads.empty());
    EXPECT_TRUE(sink.log.empty());
}

TEST_F(ReceiverTest, WithoutUploadOrSinkReceivedChunksAreFreed) {
    SetTextureUpload(nullptr);
    SetSampleSink(nullptr);
    Receive(StreamBuilder().AddTexture(2, 1, 1, {1}).AddSample(4, archive::WaveImage(1, 22050, {1, 2, 3})));
    parser.Update();
    // The second update has to find nothing left over from the first, even though there was nobody
    // to hand the chunks to.
    parser.Update();
    EXPECT_TRUE(upload.uploads.empty());
    EXPECT_TRUE(sink.log.empty());
}

TEST_F(ReceiverTest, SamplesReplaceLoadedOnesOfTheSameId) {
    const Bytes first = archive::WaveImage(1, 22050, {1, 2, 3, 4});
    const Bytes second = archive::WaveImage(2, 44100, {5, 6, 7, 8, 9, 10});
    Receive(StreamBuilder().AddSample(12, first));
    parser.Update();
    Receive(StreamBuilder().AddSample(12, second).AddSample(13, first));
    parser.Update();
    EXPECT_EQ(sink.log,
              (std::vector<std::string>{"drop 12", "add 12", "drop 12", "add 12", "drop 13", "add 13"}));
    // Checked before indexing, because operator[] on a map would add a missing id.
    ASSERT_EQ(sink.samples.size(), 2u);
    EXPECT_EQ(sink.samples[12], second);
    EXPECT_EQ(sink.samples[13], first);
}

TEST_F(ReceiverTest, SampleBufferIsSizedFromThePayload) {
    archive::RawChunk chunk;
    chunk.type = SampleChunk;
    // The second extension word says 8 while the payload has 3000 bytes; the buffer has to follow
    // the payload, or the data would not fit.
    chunk.extension = archive::RecordBuilder().U32(6).U32(8).GetBytes();
    chunk.payload = Image(3000);
    Receive(StreamBuilder().AddChunk(chunk));
    parser.Update();
    EXPECT_EQ(sink.samples[6], Image(3000));
}

TEST_F(ReceiverTest, ScopeImageIsReportedInTheNextUpdateWithItsBlock) {
    Receive(StreamBuilder().AddScopeImage(Image(5000)));
    EXPECT_TRUE(manager.messages.empty());
    manager.keep = true;
    parser.Update();
    EXPECT_EQ(manager.messages, std::vector<uint32_t>{ScopeReceiveDoneMessage});
    EXPECT_EQ(manager.bytes, Image(5000));
    EXPECT_TRUE(manager.owned);
    // The same block changes hands without a copy.
    EXPECT_EQ(manager.kept.get(), manager.data);
    parser.Update();
    EXPECT_EQ(manager.messages.size(), 1u);
}

TEST_F(ReceiverTest, ScopeImageLandsInTheRequestersBuffer) {
    std::vector<uint8_t> buffer(6000, 0xEE);
    Receive(StreamBuilder().AddScopeImage(Image(5000)), buffer.data(), static_cast<uint32_t>(buffer.size()));
    parser.Update();
    EXPECT_EQ(manager.messages, std::vector<uint32_t>{ScopeReceiveDoneMessage});
    EXPECT_EQ(manager.data, buffer.data());
    EXPECT_FALSE(manager.owned);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 5000), Image(5000));
    EXPECT_EQ(buffer[5000], 0xEE);
}

TEST_F(ReceiverTest, ScopeImageLargerThanTheRequestersBufferFailsTheLoad) {
    std::vector<uint8_t> buffer(4000, 0xEE);
    Receive(StreamBuilder().AddScopeImage(Image(5000)), buffer.data(), static_cast<uint32_t>(buffer.size()));
    parser.Update();
    EXPECT_EQ(manager.messages, std::vector<uint32_t>{ScopeReceiveAbortedMessage});
    // The size is checked before anything is written: 5000 bytes do not fit in 4000, and the
    // buffer keeps its filler.
    EXPECT_EQ(buffer, std::vector<uint8_t>(4000, 0xEE));
}

TEST_F(ReceiverTest, AbortAfterTheImageCompletedTurnsItIntoAnAbort) {
    for (bool callerOwned : {false, true}) {
        SCOPED_TRACE(callerOwned ? "requester's buffer" : "allocated block");
        manager.messages.clear();
        std::vector<uint8_t> buffer(256, 0xEE);
        Receive(StreamBuilder().AddScopeImage(Image(200)), callerOwned ? buffer.data() : nullptr,
                callerOwned ? 256 : 0);
        // The image is complete but not yet reported; aborting now has to replace the pending
        // report, leaving one message and not two.
        scope.Abort();
        parser.Update();
        EXPECT_EQ(manager.messages, std::vector<uint32_t>{ScopeReceiveAbortedMessage});
        // The requester's buffer is left to it (freeing it here would be caught by the sanitizers).
        buffer.assign(256, 0);
    }
}

TEST_F(ReceiverTest, StreamWithoutItsLastChunkReportsTheScopeImageAsAborted) {
    archive::ArchiveWriter writer;
    // Three chunks are announced and two are present: the file runs out while the parser still
    // expects one, so the completed scope image is reported as aborted.
    writer.Append(StreamBuilder().AddScopeImage(Image(100)).AddTexture(1, 1, 1, {1}).SetChunkCount(3));
    Bytes bytes = writer.Build();
    IRVLocation* location = Open("Varn5.cd", bytes);
    parser.Begin();
    scope.SetTarget(nullptr, 0);
    Stream().StartStream(location, &parser, 0);
    ASSERT_LT(RunUntilIdle(), 100);
    parser.Update();
    EXPECT_EQ(manager.messages, std::vector<uint32_t>{ScopeReceiveAbortedMessage});
}

} // namespace
