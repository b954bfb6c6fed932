/*
 * Drives a CScorePanelRace built from a stored record and checks its order, laps, sounds, drawing
 * and closing messages. Progress is counted in laps, 3.0 being the finish, and racer 0 is the
 * player. A report acts at once on the lap, the sounds and the end of the race, while sorting, row
 * movement, the clock and the closing messages advance in Draw. A test that depends on the order
 * must therefore draw between its reports. What is drawn, played or sent is read back as lines of
 * one text log.
 */
#include "game/front/panel/ScorePanelRace.h"
#include "game/front/panel/ScorePanelRaceRecord.h"
#include "platform/TraceSink.h"
#include "tests/game/PanelStage.h"
#include "tools/archive/PanelRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace panel_test;

// These numbers come back in the log: playing sample 1 is logged as "play 1".
constexpr uint32_t kFinalLapSample = 1;
constexpr uint32_t kWinningSample = 2;
constexpr uint32_t kScoreSample = 3;

// Entries: 0 the font, 1 the score icon, 2 the clock icon, 3-6 the portraits of racers 0-3, 7 the finish
// marker, 8 the lap icon, 9 the result target, 10 the scene controller, 11-13 the final-lap, winning and
// score samples.
class ScorePanelRaceTest : public PanelStage {
protected:
    ScorePanelRaceTest() {
        // The order of these calls sets the entry numbers that the references below use, so a new
        // entry in the middle shifts all the later references.
        stage.Add(&font);
        stage.Add(&scoreIcon);
        stage.Add(&clockIcon);
        for (RecordingSprite& portrait : portraits) {
            stage.Add(&portrait);
        }
        stage.Add(&marker);
        stage.Add(&lapIcon);
        stage.Add(&result);
        stage.Add(&scenes);
        stage.Add(&finalLap);
        stage.Add(&winning);
        stage.Add(&scoreSound);
        stored.font = {0};
        stored.scoreIcon = {1};
        stored.clockIcon = {2};
        stored.portraits = {archive::Reference{3}, {4}, {5}, {6}};
        stored.finishMarker = {7};
        stored.lapIcon = {8};
        stored.resultTarget = {9};
        stored.sceneController = {10};
        stored.finalLapSound = {11};
        stored.winningSound = {12};
        stored.scoreSound = {13};
        panel = stage.Build<CScorePanelRace>(archive::ScorePanelRaceRecord(stored), 10814);
        // The panel draws and counts time only in an active scene, so each test starts with the
        // scene already running.
        panel->Receive(nullptr, SceneActiveMessage, 0, 0);
    }

    // Frames of half a second.
    static void Run(CScorePanelRace* race, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            Draw(race, 0.5f);
        }
    }

    archive::ScorePanelRace stored;
    FontDouble font;
    // The log comes from the base class, so it exists before these members are given a reference
    // to it.
    RecordingSprite scoreIcon{"score", log};
    RecordingSprite clockIcon{"clock", log};
    RecordingSprite portraits[4] = {{"racer0", log}, {"racer1", log}, {"racer2", log}, {"racer3", log}};
    RecordingSprite marker{"finished", log};
    RecordingSprite lapIcon{"lap", log};
    RecordingClient result{"result", log};
    RecordingClient scenes{"scenes", log};
    CSampleDescriptor finalLap{Sample(kFinalLapSample)};
    CSampleDescriptor winning{Sample(kWinningSample)};
    CSampleDescriptor scoreSound{Sample(kScoreSample)};
    CScorePanelRace* panel = nullptr;
};

TEST_F(ScorePanelRaceTest, PortraitsAreStoredForRacersZeroOneThreeTwo) {
    const archive::RecordBuilder record = archive::ScorePanelRaceRecord(stored);
    const std::vector<uint8_t>& bytes = record.GetBytes();
    // Pairs of byte offset and expected entry. The last two are crossed: 0x68 holds entry 6, racer
    // 3's portrait, and 0x6c holds entry 5, racer 2's.
    const uint32_t expected[4][2] = {{0x60, 3}, {0x64, 4}, {0x68, 6}, {0x6c, 5}};
    for (const auto& [offset, reference] : expected) {
        uint32_t stored = 0;
        std::memcpy(&stored, bytes.data() + offset, sizeof stored);
        EXPECT_EQ(stored, reference) << offset;
    }
    // Before any report the order stays 3, 2, 1, 0; each portrait glides to its racer's row.
    Draw(panel, 10.0f);
    const std::vector<std::string> rows = Take("racer");
    // The rows lie 468 apart, from 1136 for the first place to 2540 for the last. Ten seconds are
    // ample for the glide.
    EXPECT_EQ(rows, (std::vector<std::string>{"racer3 0 at 177,1136 colour 808080 scale 1",
                                              "racer2 0 at 177,1604 colour 808080 scale 1",
                                              "racer1 0 at 177,2072 colour 808080 scale 1",
                                              "racer0 0 at 177,2540 colour 808080 scale 1"}));
}

TEST_F(ScorePanelRaceTest, RowsMoveToTheirPlacesAtFiveHundredUnitsASecond) {
    // Each racer starts 938 below its row: racer 0 at 2540 + 938 = 3478, racer 3 at 1136 + 938 =
    // 2074.
    EXPECT_EQ(panel->GetRowPosition(0), 3478.0f);
    EXPECT_EQ(panel->GetRowPosition(3), 2074.0f);
    panel->SetRacerProgress(0, 0.5f);
    // The frame sorts before it moves the rows. Racer 3 is already second and needs only 2074 -
    // 1604 = 470 of its 500 units, so it stops at 1604; under the old order it would have gone on
    // to 1574.
    Draw(panel, 1.0f);
    EXPECT_EQ(panel->GetRacerAt(0), 0);
    EXPECT_EQ(panel->GetRowPosition(0), 2978.0f) << "the new leader moves up 500";
    EXPECT_EQ(panel->GetRacerAt(1), 3);
    EXPECT_EQ(panel->GetRowPosition(3), 1604.0f) << "racer 3 reaches the second row without passing it";
    Draw(panel, 10.0f);
    EXPECT_EQ(panel->GetRowPosition(0), 1136.0f);
    EXPECT_EQ(panel->GetRowPosition(1), 2540.0f);
}

TEST_F(ScorePanelRaceTest, PlayerLapIsKeptWithinOneToThree) {
    const struct {
        float progress;
        // The lap is the whole part of the progress plus one, held to 1 to 3: 1.9 gives 2 and 2.1
        // gives 3, while -1.5 is raised to 1.
        int32_t lap;
    } cases[] = {{-1.5f, 1}, {-0.5f, 1}, {0.0f, 1}, {1.9f, 2}, {2.1f, 3}, {2.9f, 3}};
    for (const auto& c : cases) {
        panel->SetRacerProgress(0, c.progress);
        EXPECT_EQ(panel->GetPlayerLap(), c.lap) << c.progress;
    }
    // The loop leaves the player at 2.9, hence the 3/3 below; clearing drops the final-lap sound
    // played on the way.
    log.clear();
    Draw(panel, 0.1f);
    EXPECT_TRUE(Logged("lap 0 at 177,83 colour 808080 scale 1"));
    EXPECT_TRUE(Logged("'3/3' at 458,83 scale 1")) << LogText(log);
}

TEST_F(ScorePanelRaceTest, FinalLapSoundsOnceWhenThePlayerEntersTheLastLap) {
    panel->SetRacerProgress(0, 1.9f);
    panel->SetRacerProgress(1, 2.5f);
    EXPECT_TRUE(Take("play").empty()) << "only the player's last lap sounds";
    panel->SetRacerProgress(0, 2.1f);
    // Still in the last lap, so this report must not play the sound a second time.
    panel->SetRacerProgress(0, 2.6f);
    EXPECT_EQ(Take("play"), (std::vector<std::string>{"play 1"}));
}

TEST_F(ScorePanelRaceTest, PlayerFinishingFirstWinsAndTheResultFollowsThreeSecondsLater) {
    panel->SetRacerProgress(1, 2.9f);
    // One report takes the player from 0 past both 2.0 and 3.0, so the final-lap sound and the
    // winning sound both play, in that order.
    panel->SetRacerProgress(0, 3.05f);
    EXPECT_TRUE(panel->IsRaceOver());
    EXPECT_TRUE(panel->HasPlayerWon());
    EXPECT_EQ(Take("play"), (std::vector<std::string>{"play 1", "play 2"}));
    // Reports after the player has won change nothing.
    panel->SetRacerProgress(1, 3.1f);
    EXPECT_FALSE(panel->HasOpponentFinished());
    // Five frames make 2.5 s, still short of the delay; the sixth brings it to 3.0 s and sends the
    // result. The last number in the message is 0 for a win and 1 otherwise.
    Run(panel, 5);
    EXPECT_TRUE(Take("result").empty());
    Draw(panel, 0.5f);
    EXPECT_EQ(Take("result"), (std::vector<std::string>{"result 22000001 0"}));
    Draw(panel, 0.1f);
    EXPECT_EQ(Take("result"), (std::vector<std::string>{"result 22000001 0"})) << "sent on every frame";
    // A finish marker beside each racer that has finished; the order froze at the end, before any frame
    // sorted it, so racer 1 stays third and the player last.
    Draw(panel, 10.0f);
    // A marker sits 35 below its row's position: 2072 + 35 = 2107 for racer 1 and 2540 + 35 = 2575
    // for the player. Racer 1 has its marker from the 3.1 report, although that report did not
    // count as an opponent finishing.
    EXPECT_EQ(Take("finished"), (std::vector<std::string>{"finished 0 at 434,2107 colour 808080 scale 1",
                                                          "finished 0 at 434,2575 colour 808080 scale 1"}));
}

TEST_F(ScorePanelRaceTest, PlayerFinishingAfterAnOpponentHasNotWon) {
    panel->SetRacerProgress(0, 2.9f);
    // Exactly 3.0 already counts as finished, for an opponent here and for the player below.
    panel->SetRacerProgress(2, 3.0f);
    Draw(panel, 0.1f);
    EXPECT_FALSE(panel->IsRaceOver());
    EXPECT_TRUE(panel->HasOpponentFinished());
    panel->SetRacerProgress(0, 3.0f);
    EXPECT_TRUE(panel->IsRaceOver());
    EXPECT_FALSE(panel->HasPlayerWon());
    EXPECT_TRUE(Take("play 2").empty());
    // Six frames of half a second reach the three-second delay exactly, so one result has been
    // sent.
    Run(panel, 6);
    EXPECT_EQ(Take("result"), (std::vector<std::string>{"result 22000001 1"}));
}

TEST_F(ScorePanelRaceTest, ThreeOpponentsFinishingEndTheRace) {
    // The player last in the order sorted before the end: two scenes on. Otherwise: not won.
    const struct {
        float player;
        std::vector<std::string> sent;
    } cases[] = {
        {0.5f, {"scenes 22001002 0", "scenes 22001001 6"}},
        {2.8f, {"result 22000001 1"}},
    };
    for (const auto& c : cases) {
        CScorePanelRace* race = stage.Build<CScorePanelRace>(archive::ScorePanelRaceRecord(stored), 10814);
        race->Receive(nullptr, SceneActiveMessage, 0, 0);
        race->SetRacerProgress(0, c.player);
        // Racer 3 at 2.5 is what separates the two cases: a player at 0.5 is behind it and last, a
        // player at 2.8 is ahead of it and third.
        race->SetRacerProgress(3, 2.5f);
        race->SetRacerProgress(1, 3.0f);
        Draw(race, 0.1f);
        race->SetRacerProgress(2, 3.0f);
        // This frame sorts the order that counts at the end. The third finish below ends the race
        // at once and no later frame sorts again.
        Draw(race, 0.1f);
        EXPECT_FALSE(race->IsRaceOver());
        race->SetRacerProgress(3, 3.0f);
        EXPECT_TRUE(race->IsRaceOver()) << "at the third report";
        log.clear();
        Run(race, 5);
        EXPECT_EQ(Take("scenes").size() + Take("result").size(), 0u) << "within the delay";
        Draw(race, 0.5f);
        // Both client names, "scenes" and "result", are six letters long, so the first six
        // characters select the lines of the expected client.
        const std::vector<std::string> sent = Take(c.sent[0].substr(0, 6));
        EXPECT_EQ(sent, c.sent) << c.player;
        stage.Destroy(race);
    }
}

TEST_F(ScorePanelRaceTest, EqualProgressKeepsTheOrder) {
    panel->SetRacerProgress(1, 1.5f);
    panel->SetRacerProgress(0, 1.5f);
    panel->SetRacerProgress(3, 0.25f);
    Draw(panel, 0.1f);
    // Racer 1 stays ahead of racer 0 because it stood ahead in the starting order 3, 2, 1, 0.
    // Racer 3 moves behind them with 0.25, and racer 2, still at 0, comes last.
    EXPECT_EQ(panel->GetRacerAt(0), 1);
    EXPECT_EQ(panel->GetRacerAt(1), 0);
    EXPECT_EQ(panel->GetRacerAt(2), 3);
    EXPECT_EQ(panel->GetRacerAt(3), 2);
}

TEST_F(ScorePanelRaceTest, RaceTimeRunsFromFiveBeforeTheStartAndStopsAtTheEnd) {
    Draw(panel, 1.8f);
    // The time starts at -5, so 1.8 s bring it to -3.2.
    EXPECT_NEAR(panel->GetPlayTime(), -3.2f, 1e-6f);
    log.clear();
    Draw(panel, 0.1f);
    // The clock shows 0:00:0 before the start.
    std::string time;
    for (const std::string& line : Take("'")) {
        // The clock draws each character as a text of its own. The height 2670 picks out its row,
        // and the character after the opening quote is the one drawn.
        if (line.find(",2670 ") != std::string::npos) {
            time += line[1];
        }
    }
    EXPECT_EQ(time, "     0:00:0");
    Draw(panel, 5.0f);
    // The player's finish ends the race at -5 + 1.8 + 0.1 + 5 = 1.9 s, and the next frame must not
    // add to that.
    panel->SetRacerProgress(0, 3.0f);
    const float end = panel->GetPlayTime();
    Draw(panel, 1.0f);
    EXPECT_EQ(panel->GetPlayTime(), end);
}

TEST_F(ScorePanelRaceTest, ScoreAddsUpWithItsSound) {
    panel->AddScore(10);
    panel->AddScore(5);
    EXPECT_EQ(panel->GetScore(), 15);
    EXPECT_EQ(Take("play"), (std::vector<std::string>{"play 3", "play 3"}));
}

TEST_F(ScorePanelRaceTest, RacerOutsideTheFourIsRefused) {
    // Set up before the calls so that it catches what they trace.
    platform::TraceCapture traces;
    // 3.0 would count as a finish for a valid racer, so a false HasOpponentFinished shows that
    // neither report got through.
    panel->SetRacerProgress(4, 3.0f);
    panel->SetRacerProgress(-1, 3.0f);
    EXPECT_FALSE(panel->HasOpponentFinished());
    EXPECT_NE(traces.Text().find("CScorePanelRace: racer 4 refused"), std::string::npos);
}

TEST_F(ScorePanelRaceTest, NothingIsDrawnOrTimedWhileTheGameClockStands) {
    clock.Stop();
    Draw(panel, 1.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(panel->GetPlayTime(), -5.0f);
    clock.Start();
    // The clock runs again here, so it is the released scene alone that keeps the panel from
    // drawing.
    panel->Receive(nullptr, SceneReleasedMessage, 0, 0);
    Draw(panel, 1.0f);
    EXPECT_TRUE(log.empty());
}

} // namespace
