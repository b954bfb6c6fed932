/*
 * Runs a CRaceStarter, built from a stored record, through its countdown frame by frame and checks
 * what it draws, plays and sends. The starter begins at 5, ticks as it passes 3, 2 and 1, plays
 * the start sound at 0 and triggers its four targets each frame until it unregisters at -1. Texts,
 * sounds and target messages end up as lines in one shared log, so their order can be compared;
 * tests clear it between frames to look at a single one.
 */
#include "game/front/panel/RaceStarter.h"
#include "tests/game/PanelStage.h"
#include "tools/archive/PanelRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace panel_test;

constexpr uint32_t kTickSample = 1;
constexpr uint32_t kStartSample = 2;

// Entries: 0 the font, 1-4 the targets, 5 the tick sample, 6 the start sample.
class RaceStarterTest : public PanelStage {
protected:
    RaceStarterTest() {
        // The stored references below are indices in the order of these Add calls, so an entry put
        // in between shifts the ones after it.
        stage.Add(&font);
        for (RecordingClient& target : targets) {
            stage.Add(&target);
        }
        stage.Add(&tick);
        stage.Add(&start);
        archive::RaceStarter stored;
        stored.windowStart = 100;
        stored.windowEnd = 900;
        stored.font = {0};
        stored.targets = {archive::Reference{1}, {2}, {3}, {4}};
        stored.tickSound = {5};
        stored.startSound = {6};
        starter = stage.Build<CRaceStarter>(archive::RaceStarterRecord(stored), 10813);
    }

    // Tells whether the scheduler still holds the starter, which is how the tests notice that it
    // has finished.
    bool Registered() const { return scheduler.clients.count(starter) != 0; }

    FontDouble font;
    // The names become the start of the log lines, which lets a test pick out the targets by
    // prefix.
    RecordingClient targets[4] = {{"sled0", log}, {"sled1", log}, {"sled2", log}, {"camera", log}};
    CSampleDescriptor tick{Sample(kTickSample)};
    CSampleDescriptor start{Sample(kStartSample)};
    CRaceStarter* starter = nullptr;
};

TEST_F(RaceStarterTest, RegistersForDrawingInItsStoredWindow) {
    ASSERT_EQ(scheduler.infos.size(), 1u);
    const CActorManagerClientInfo& info = *scheduler.infos[0];
    EXPECT_EQ(info.flags, kClientWantsDraw);
    EXPECT_EQ(info.clientPriority, 10000);
    EXPECT_EQ(info.id, 0u);
    EXPECT_EQ(info.windowStart, 100);
    EXPECT_EQ(info.windowEnd, 900);
    EXPECT_EQ(starter->GetCountdown(), 5.0f);
}

TEST_F(RaceStarterTest, CountsDownWithTicksThenStartsTheRacersEveryFrame) {
    // What was drawn and played, in order, and the frames in which all four targets were triggered.
    std::vector<std::string> events;
    std::vector<int> triggerFrames;
    int frames = 0;
    // The whole run takes about 300 frames; the cap stops a starter that never unregisters.
    while (Registered() && frames < 1000) {
        Draw(starter, 0.02f);
        ++frames;
        int triggered = 0;
        for (const std::string& line : log) {
            if (line.rfind("play", 0) == 0 || line[0] == '\'') {
                // Just the quoted text is kept, because the position and scale behind it change
                // while the text shrinks. Equal neighbours are then merged, so a text drawn over
                // many frames counts as one event.
                const std::string text = line[0] == '\'' ? line.substr(0, line.find(' ')) : line;
                if (events.empty() || events.back() != text) {
                    events.push_back(text);
                }
            }
            // Counts the start messages of this frame, one line for each target reached.
            triggered += line.find(" 22000001 0") != std::string::npos ? 1 : 0;
        }
        if (triggered > 0) {
            EXPECT_EQ(triggered, 4) << "frame " << frames;
            triggerFrames.push_back(frames);
        }
        log.clear();
    }
    // Each tick and the start sound come one frame before the text they announce is first drawn.
    EXPECT_EQ(events, (std::vector<std::string>{"play 1", "'3'", "play 1", "'2'", "play 1", "'1'", "play 2",
                                                "'GO!'"}));
    // Every frame from the one in which the countdown passes 0 up to the one in which the starter
    // unregisters: about 51 with 0.02 s frames (the float steps decide the last one).
    ASSERT_FALSE(triggerFrames.empty());
    // The frame that unregisters the starter still triggers the targets. Together with the size
    // check below this proves that no frame in between was left out.
    EXPECT_EQ(triggerFrames.back(), frames);
    EXPECT_EQ(triggerFrames.size(), static_cast<size_t>(triggerFrames.back() - triggerFrames.front() + 1));
    EXPECT_NEAR(static_cast<double>(triggerFrames.size()), 51.0, 1.0);
    // From 5 to 0 at 0.02 per frame takes 250 frames.
    EXPECT_NEAR(triggerFrames.front(), 250, 1);
    EXPECT_LE(starter->GetCountdown(), -1.0f);
}

TEST_F(RaceStarterTest, TextShrinksFromTenTimesItsSizeInTheMiddleOfTheScreen) {
    // Brings the countdown to 2.5, half-way through the '3', where the scale has fallen from 10 to
    // 5.
    Draw(starter, 2.5f);
    log.clear();
    Draw(starter, 0.01f);
    EXPECT_EQ(Take("'"), (std::vector<std::string>{"'3' at 1980,1260 scale 5"}));
    // From 2.49 to -0.5 in one frame, half-way through the 'GO!'. The longer text has the same
    // scale and starts 40 further left to stay centred.
    Draw(starter, 2.99f);
    log.clear();
    Draw(starter, 0.01f);
    EXPECT_EQ(Take("'"), (std::vector<std::string>{"'GO!' at 1940,1260 scale 5"}));
}

TEST_F(RaceStarterTest, FrameOfNoTimeChangesNothing) {
    Draw(starter, 2.5f);
    log.clear();
    // At 2.5 a '3' would be due, yet a frame without time does not even draw it.
    Draw(starter, 0.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(starter->GetCountdown(), 2.5f);
}

TEST_F(RaceStarterTest, LongFramePastTwoNumbersTicksOnce) {
    Draw(starter, 2.5f);
    log.clear();
    // From 2.5 to 0.8: the frame passes both 2 and 1 but plays one tick, and stays above 0, so no
    // target hears of a start.
    Draw(starter, 1.7f);
    EXPECT_EQ(Take("play"), (std::vector<std::string>{"play 1"}));
    EXPECT_TRUE(Take("sled").empty()) << "no start yet";
}

} // namespace
