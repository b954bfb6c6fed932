/*
 * Drives the PC sector stream through the fixture's update messages and checks what a receiver is
 * handed. StartStream makes the stream active; an update then delivers up to six sectors from a
 * window of sixteen that is read from the file in one go, and the receiver copies data out with
 * Read during OnData. The files hold their own byte offsets, so a word shows which sector it came
 * from, and a mark shows which version of the file. Stopping, finishing or running past the end of
 * the file calls Abort on the receiver.
 */
#include "core/io/PcStream.h"
#include "platform/TraceSink.h"
#include "tests/core/PcStreamFixture.h"

#include <gtest/gtest.h>

namespace {

using PcStreamTest = StreamFixture;

// Flips the upper half of a word, so data from a rewritten file cannot pass for the original at
// the same offset.
constexpr uint32_t kMark = 0xFFFF0000;

std::vector<uint32_t> SectorStarts(uint32_t first, uint32_t count, uint32_t mark = 0) {
    std::vector<uint32_t> starts;
    for (uint32_t s = first; s < first + count; ++s) {
        // Multiplication binds before the XOR: this is the sector's byte offset, marked the way
        // PatternFile marks it.
        starts.push_back(s * kSectorSize ^ mark);
    }
    return starts;
}

TEST_F(PcStreamTest, StartsAtTheSectorHoldingTheOffsetAndDeliversWholeSectors) {
    IRVLocation* location = Open("data.bin", PatternFile(8));
    SectorLog log;
    Stream().StartStream(location, &log, 5000);
    EXPECT_EQ(control.GetActiveStream(), &Stream());
    Update();
    ASSERT_EQ(log.firstWords.size(), 6u);
    // Offset 5000 lies inside the sector that starts at 4096, so delivery goes back to that start
    // instead of beginning in mid-sector.
    EXPECT_EQ(log.firstWords[0], 4096u);
    EXPECT_EQ(log.lastWords[0], 4096u + kSectorSize - 4);
    EXPECT_EQ(log.budgets[0], kSectorSize);
    EXPECT_EQ(log.reserveds[0], 4u);
}

TEST_F(PcStreamTest, OneFileReadFillsSixteenSectors) {
    IRVLocation* location = Open("data.bin", PatternFile(40));
    SectorLog log;
    Stream().StartStream(location, &log, 0);
    // This update fills the window and delivers sectors 0 to 5; the rewrite has to come after it.
    Update();
    // Changed under the stream: sectors 6 to 15 still come from the first read, 16 on from the second.
    WriteFile("data.bin", PatternFile(40, 0, kMark));
    // Six updates in total give 36 sectors, enough to cover both windows of sixteen.
    for (int i = 0; i < 5; ++i) {
        Update();
    }
    ASSERT_GE(log.firstWords.size(), 32u);
    const std::vector<uint32_t> first(log.firstWords.begin(), log.firstWords.begin() + 16);
    const std::vector<uint32_t> second(log.firstWords.begin() + 16, log.firstWords.begin() + 32);
    EXPECT_EQ(first, SectorStarts(0, 16));
    EXPECT_EQ(second, SectorStarts(16, 16, kMark));
}

TEST_F(PcStreamTest, LastWindowIsReadShortItsSectorsPastTheEndAreDeliveredButNotRead) {
    // 20 sectors and 100 bytes: the second window holds sectors 16-19 and the first 100 bytes of sector 20.
    IRVLocation* location = Open("data.bin", PatternFile(20, 100));
    SectorLog log;
    // 25 words are the 100 bytes that sector 20 still holds; a read of the whole sector would be
    // refused there.
    log.wordsToRead = 25;
    platform::TraceCapture trace;
    Stream().StartStream(location, &log, 0);
    RunUntilIdle();
    // Two full windows: sectors 21 to 31 are handed out too, then the stream ends because sector
    // 32 starts beyond the file.
    ASSERT_EQ(log.firstWords.size(), 32u);
    EXPECT_EQ(log.firstWords[19], 19u * kSectorSize);
    EXPECT_EQ(log.positions[20], 100u);
    EXPECT_EQ(log.lastWords[20], 20u * kSectorSize + 96);
    for (size_t sector = 21; sector < 32; ++sector) {
        EXPECT_EQ(log.positions[sector], 0u) << sector;
    }
    EXPECT_NE(trace.Text().find("past the end of the file"), std::string::npos);
}

TEST_F(PcStreamTest, SectorAtTheEndOfTheFileIsDeliveredOneAfterItEndsTheStream) {
    IRVLocation* location = Open("data.bin", PatternFile(16));
    SectorLog log;
    platform::TraceCapture trace;
    Stream().StartStream(location, &log, 0);
    // 32 sectors at six per update take about six updates; a stream that hangs would give 1001
    // instead.
    EXPECT_LE(RunUntilIdle(), 10);
    // Sector 16 starts at the end of the file: delivered, and so is the rest of its window. Sector 32 starts
    // after the end: the stream finishes instead of waiting forever.
    ASSERT_EQ(log.firstWords.size(), 32u);
    EXPECT_EQ(log.positions[15], kSectorSize);
    EXPECT_EQ(log.positions[16], 0u);
    EXPECT_EQ(log.aborts, 1);
    EXPECT_EQ(control.GetActiveStream(), nullptr);
    EXPECT_NE(trace.Text().find("starts after the end of the file"), std::string::npos);
}

TEST_F(PcStreamTest, SixSectorsPerUpdate) {
    IRVLocation* location = Open("data.bin", PatternFile(200));
    SectorLog log;
    Stream().StartStream(location, &log, 0);
    int updates = 0;
    while (log.firstWords.size() < 100) {
        Update();
        ++updates;
    }
    // Sixteen updates give 96 sectors, short of 100; the seventeenth makes 102.
    EXPECT_EQ(updates, 17);
    EXPECT_EQ(log.firstWords.size(), 102u);
}

TEST_F(PcStreamTest, RestartInsideTheWindowOfTheSameFileReadsNothing) {
    IRVLocation* location = Open("data.bin", PatternFile(40));
    SectorLog first;
    Stream().StartStream(location, &first, 0);
    Update();
    Stream().Stop();
    WriteFile("data.bin", PatternFile(40, 0, kMark));

    SectorLog same;
    // Sectors 8 to 13 lie in the window 0 to 15 left from the first run, so unmarked words prove
    // that the rewritten file was not read.
    Stream().StartStream(location, &same, 8 * kSectorSize);
    Update();
    EXPECT_EQ(same.firstWords, SectorStarts(8, 6));

    // Another file invalidates the window.
    IRVLocation* other = Open("other.bin", PatternFile(40, 0, kMark));
    SectorLog another;
    Stream().StartStream(other, &another, 8 * kSectorSize);
    Update();
    EXPECT_EQ(another.firstWords, SectorStarts(8, 6, kMark));
}

TEST_F(PcStreamTest, ReopenedFileIsReadAgain) {
    IRVLocation* location = Open("data.bin", PatternFile(40));
    SectorLog first;
    Stream().StartStream(location, &first, 0);
    Update();
    Stream().Stop();
    // Gives up the sole hold. The window read through this location must not serve the new one,
    // even though the name and sector numbers match.
    CloseLocation(location);

    IRVLocation* reopened = Open("data.bin", PatternFile(40, 0, kMark));
    SectorLog second;
    Stream().StartStream(reopened, &second, 0);
    Update();
    EXPECT_EQ(second.firstWords, SectorStarts(0, 6, kMark));
}

TEST_F(PcStreamTest, KeepsReadingALocationClosedUnderIt) {
    IRVLocation* location = Open("data.bin", PatternFile(40));
    SectorLog log;
    Stream().StartStream(location, &log, 0);
    CloseLocation(location);
    // Five updates need 30 sectors, so a second window has to be read after the location was
    // closed.
    for (int i = 0; i < 5; ++i) {
        Update();
    }
    EXPECT_EQ(std::vector<uint32_t>(log.firstWords.begin(), log.firstWords.begin() + 30),
              SectorStarts(0, 30));
}

TEST_F(PcStreamTest, StopAndFinishAbortTheReceiverOnceAndFreeTheStream) {
    IRVLocation* location = Open("data.bin", PatternFile(40));
    for (bool finish : {false, true}) {
        SCOPED_TRACE(finish ? "Finish" : "Stop");
        SectorLog log;
        Stream().StartStream(location, &log, 0);
        EXPECT_EQ(Stream().IsBusy(), 1);
        EXPECT_EQ(Stream().IsIdle(), 0);
        finish ? Stream().Finish() : Stream().Stop();
        EXPECT_EQ(log.aborts, 1);
        EXPECT_EQ(Stream().IsIdle(), 1);
        // With nothing running, a further stop or update must not reach the receiver again; the
        // log is gone after this round.
        Stream().Stop();
        Update();
        EXPECT_EQ(log.aborts, 1);
        EXPECT_TRUE(log.firstWords.empty());
    }
}

// A receiver that finishes the stream from inside its first delivery.
class FinishingReceiver : public SectorLog {
public:
    int32_t OnData(IRVStreamDevice* stream, uint32_t budget, uint32_t reserved) override {
        SectorLog::OnData(stream, budget, reserved);
        // Runs while the stream is still delivering this update's sectors, so the stream has to
        // notice that it has ended before it hands out the next one.
        stream->Finish();
        return 1;
    }
};

TEST_F(PcStreamTest, NothingIsDeliveredAfterTheReceiverFinishedTheStream) {
    IRVLocation* location = Open("data.bin", PatternFile(40));
    FinishingReceiver receiver;
    Stream().StartStream(location, &receiver, 0);
    Update();
    EXPECT_EQ(receiver.firstWords.size(), 1u);
    EXPECT_EQ(receiver.aborts, 1);
}

// Reads more than the sector holds.
class GreedyReceiver : public IRVStreamReceiver {
public:
    int32_t OnData(IRVStreamDevice* stream, uint32_t, uint32_t) override {
        std::vector<uint32_t> words(kSectorSize / 4 + 1, 0xABABABAB);
        // One word more than the sector holds: refused as a whole, with buffer and position
        // unchanged.
        positions.push_back(stream->Read(words.data(), static_cast<uint32_t>(words.size())));
        // Taken before the next read, which overwrites the same buffer.
        untouched = words[0] == 0xABABABAB;
        positions.push_back(stream->Read(words.data(), kSectorSize / 4));
        positions.push_back(stream->Read(words.data(), 1));
        return 1;
    }
    void Abort(IRVStreamDevice*) override {}

    std::vector<uint32_t> positions;
    bool untouched = false;
};

TEST_F(PcStreamTest, ReadsOutsideTheSectorAreRefused) {
    IRVLocation* location = Open("data.bin", PatternFile(1));
    GreedyReceiver receiver;
    platform::TraceCapture trace;
    Stream().StartStream(location, &receiver, 0);
    Update();
    ASSERT_GE(receiver.positions.size(), 3u);
    EXPECT_EQ(receiver.positions[0], 0u);
    EXPECT_TRUE(receiver.untouched);
    EXPECT_EQ(receiver.positions[1], kSectorSize);
    EXPECT_EQ(receiver.positions[2], kSectorSize);
    EXPECT_NE(trace.Text().find("CPcStream::Read"), std::string::npos);
}

TEST_F(PcStreamTest, StartWithoutLocationOrReceiverStartsNothing) {
    IRVLocation* location = Open("data.bin", PatternFile(4));
    SectorLog log;
    Stream().StartStream(nullptr, &log, 0);
    Stream().StartStream(location, nullptr, 0);
    EXPECT_EQ(Stream().IsIdle(), 1);
    Update();
    EXPECT_TRUE(log.firstWords.empty());
}

TEST_F(PcStreamTest, InactiveStreamDeliversNothing) {
    IRVLocation* location = Open("data.bin", PatternFile(4));
    SectorLog log;
    Stream().StartStream(location, &log, 0);
    // The argument does not matter: the active stream is cleared, and a started stream that is not
    // active gets nothing from an update.
    control.ReleaseActiveStream(nullptr);
    Update();
    EXPECT_TRUE(log.firstWords.empty());
}

} // namespace
