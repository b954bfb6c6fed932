/*
 * Sends load requests and cancels to the scope manager and checks the order and content of the
 * answers in the shared log. Requests are queued: one stream runs at a time, and the next starts
 * once the stream device is idle again. LoadClient turns an answer into a loaded or failed line,
 * while the tests run frames by hand to move the stream on, so frame counts are part of what is
 * checked. The last test leaves loading aside and changes the client list during a broadcast.
 */
#include "platform/TraceSink.h"
#include "tests/core/RecordingClient.h"
#include "tests/core/ScopeFixture.h"
#include "tools/archive/ScopeImageBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace scope_test {
namespace {

// The size does not depend on the id, since the record is two 32-bit words; Loaded relies on this
// when it measures the image of scope 1.
Bytes SmallImage(uint16_t scopeId) {
    archive::ScopeImageBuilder builder(scopeId);
    builder.AddRecord(TestObjectTypeId, TestObjectRecord(scopeId));
    return builder.Build();
}

// An image of about sectors sectors.
Bytes LargeImage(uint16_t scopeId, uint32_t sectors) {
    // The zeros alone fill the requested sectors of 2048 bytes, so the image comes out slightly
    // larger. The two leading words keep the record a valid test object.
    archive::ScopeImageBuilder builder(scopeId);
    builder.AddRecord(TestObjectTypeId,
                      archive::RecordBuilder().U32(0).U32(kNoReference).Zeros(sectors * 2048));
    return builder.Build();
}

class ScopeLoads : public ScopeEngine {
protected:
    static std::string Loaded(uint32_t id) {
        return "loaded " + std::to_string(id) + " " + std::to_string(SmallImage(1).size());
    }

    LoadClient client{log};
};

class NotAClient : public IRVUnknown {
public:
    int32_t QueryInterface(uint32_t, void** out) override { return AnswerInterface(out, nullptr); }
};

TEST_F(ScopeLoads, RequestIdsNeverCollideWithTheRefusal) {
    archive::ArchiveWriter writer;
    writer.Place(0, archive::StreamBuilder().AddScopeImage(SmallImage(1)));
    IRVLocation* location = WriteArchive(writer);

    ScopeLoadRequest request{location, 0, nullptr, 0};
    ScopeLoadRequest noLocation{nullptr, 0, nullptr, 0};
    NotAClient stranger;
    // Calls Receive directly because LoadClient::Request passes itself as the sender and a
    // non-null request, which leaves most refusals out of reach.
    const auto asked = [&](IRVUnknown* sender, ScopeLoadRequest* r) {
        return scopes->Receive(sender, ScopeLoadRequestMessage, reinterpret_cast<uintptr_t>(r), 0);
    };
    EXPECT_EQ(asked(&client, nullptr), 0u) << "no request";
    EXPECT_EQ(asked(&stranger, &request), 0u) << "a sender that is no client";
    EXPECT_EQ(asked(nullptr, &request), 0u) << "no sender";
    EXPECT_EQ(asked(&client, &noLocation), 0u) << "no location";

    const uintptr_t first = asked(&client, &request);
    const uintptr_t second = asked(&client, &request);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    Frame(4);
    EXPECT_EQ(log, (Log{Loaded(first), Loaded(second)}));
}

TEST_F(ScopeLoads, TheNextLoadWaitsUntilTheStreamIsIdle) {
    archive::ArchiveWriter writer;
    // After its image the first stream carries a sample of 20 sectors, which keeps the stream busy.
    writer.Place(0, archive::StreamBuilder()
                        .AddScopeImage(SmallImage(1))
                        .AddSample(9, archive::WaveImage(1, 22050, std::vector<int16_t>(20 * 1024, 0))));
    writer.Place(0x10000, archive::StreamBuilder().AddScopeImage(SmallImage(2)));
    IRVLocation* location = WriteArchive(writer);
    const uint32_t first = client.Request(scopes, location, 0);
    const uint32_t second = client.Request(scopes, location, 0x10000);

    // Frame 1 starts the stream, frame 2 delivers the image (sector 1); sectors 2-22 are the sample and
    // sector 23 ends the stream in frame 5, whose scope update starts the second stream, delivered in
    // frame 6.
    EXPECT_EQ(RunUntil([&] { return log.size() == 1; }), 2);
    // RunUntil counts from zero again, so 4 stands for frames 3 to 6.
    EXPECT_EQ(RunUntil([&] { return log.size() == 2; }), 4);
    EXPECT_EQ(log, (Log{Loaded(first), Loaded(second)}));
}

TEST_F(ScopeLoads, CancellingTheCurrentLoadStopsItsStreamAndEndsItSilently) {
    archive::ArchiveWriter writer;
    writer.Place(0, archive::StreamBuilder().AddScopeImage(LargeImage(1, 20)));
    writer.Place(0x20000, archive::StreamBuilder().AddScopeImage(SmallImage(2)));
    IRVLocation* location = WriteArchive(writer);
    const uint32_t first = client.Request(scopes, location, 0);
    const uint32_t second = client.Request(scopes, location, 0x20000);
    // Two frames are enough to start the stream but not to finish an image of 20 sectors, so the
    // cancel meets a load in progress.
    Frame(2);
    ASSERT_TRUE(devices->GetStreamDevice()->IsBusy());

    scopes->Receive(&client, ScopeLoadCancelMessage, first, 0);
    // Checked before another frame runs: the cancel itself must stop the stream.
    EXPECT_TRUE(devices->GetStreamDevice()->IsIdle());
    Frame(4);
    EXPECT_EQ(log, (Log{Loaded(second)}));
}

TEST_F(ScopeLoads, CancellingAQueuedLoadLeavesTheStreamAlone) {
    archive::ArchiveWriter writer;
    writer.Place(0, archive::StreamBuilder().AddScopeImage(LargeImage(1, 8)));
    writer.Place(0x10000, archive::StreamBuilder().AddScopeImage(SmallImage(2)));
    IRVLocation* location = WriteArchive(writer);
    const uint32_t first = client.Request(scopes, location, 0);
    const uint32_t second = client.Request(scopes, location, 0x10000);
    Frame(2);

    scopes->Receive(&client, ScopeLoadCancelMessage, second, 0);
    // An id that belongs to neither request must be ignored too.
    scopes->Receive(&client, ScopeLoadCancelMessage, 12345, 0);
    EXPECT_TRUE(devices->GetStreamDevice()->IsBusy());
    Frame(6);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("loaded " + std::to_string(first), 0), 0u);
}

TEST_F(ScopeLoads, AFailedLoadIsReportedAndTheQueueMovesOn) {
    struct Case {
        const char* name;
        archive::StreamBuilder stream;
        uint32_t bufferSize; // a caller-owned buffer of this size when not 0
        size_t truncateTo;   // cut the archive file to this size when not 0
    };
    // The bad stream lies behind the good one, so cutting the file inside or before the bad stream
    // leaves the good one at 0 whole.
    constexpr uint32_t kBadOffset = 0x10000;
    const Case cases[] = {
        {"a stream without a scope image",
         archive::StreamBuilder().AddSample(3, archive::WaveImage(1, 22050, std::vector<int16_t>(100, 0))), 0,
         0},
        {"a stream without chunks", archive::StreamBuilder().AddScopeImage(SmallImage(1)).SetChunkCount(0), 0,
         0},
        {"a stream cut off inside its image", archive::StreamBuilder().AddScopeImage(LargeImage(1, 10)), 0,
         kBadOffset + 4 * 2048},
        {"an image larger than the caller's buffer", archive::StreamBuilder().AddScopeImage(SmallImage(1)),
         32, 0},
        {"a stream past the end of the file", archive::StreamBuilder().AddScopeImage(SmallImage(1)), 0,
         kBadOffset - 2048},
    };
    for (const Case& c : cases) {
        log.clear();
        archive::ArchiveWriter writer;
        writer.Place(0, archive::StreamBuilder().AddScopeImage(SmallImage(2)));
        writer.Place(kBadOffset, c.stream);
        const std::string name = "Case" + std::to_string(&c - cases) + ".cd";
        WriteArchive(writer, name);
        if (c.truncateTo) {
            std::filesystem::resize_file(folder.Path() / name, c.truncateTo);
        }
        // WriteArchive has already opened the file at full length, so locations are reset and it
        // is opened again after any cut.
        ResetLocations();
        IRVLocation* location = OpenLocation(name.c_str());
        // Must live until the load has ended, which the RunUntil below waits for. An empty vector
        // may have a non-null data pointer, hence the explicit nullptr in the request.
        std::vector<uint8_t> buffer(c.bufferSize);
        const uint32_t bad = client.Request(scopes, location, kBadOffset,
                                            c.bufferSize ? buffer.data() : nullptr, c.bufferSize);
        const uint32_t good = client.Request(scopes, location, 0);
        EXPECT_LE(RunUntil([&] { return log.size() == 2; }), 20) << c.name;
        EXPECT_EQ(log, (Log{"failed " + std::to_string(bad), Loaded(good)})) << c.name;
    }
}

TEST_F(ScopeLoads, BroadcastsTolerateClientsThatUnregisterDuringThem) {
    Log calls;
    RecordingClient first(calls, "first");
    RecordingClient second(calls, "second");
    RecordingClient third(calls, "third");
    for (RecordingClient* client : {&first, &second, &third}) {
        scopes->Register(client, 0);
    }
    // The first client removes itself and the one after it while the broadcast is running. The
    // second has not been called yet and must be skipped, the third must still be reached, and the
    // next broadcast finds only the third: first, third, third.
    first.onReceive = [&](uint32_t) {
        scopes->Unregister(&first);
        scopes->Unregister(&second);
    };
    scopes->Broadcast(nullptr, SceneActiveMessage, 0, 0);
    scopes->Broadcast(nullptr, SceneActiveMessage, 0, 0);
    EXPECT_EQ(calls, (Log{"first", "third", "third"}));
    EXPECT_EQ(scopes->Unregister(&first), 0);
    // The client is a local that dies before the fixture, whose teardown still uses the manager.
    scopes->Unregister(&third);
}

} // namespace
} // namespace scope_test
