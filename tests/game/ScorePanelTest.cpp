/*
 * Checks CScorePanel in two settings: on a stage of recording doubles, and under the engine's
 * actor manager, which saves and restores it at a checkpoint. Calls such as TakeDamage, AddLives
 * and LoseLives change the values at once, while Draw advances the slide, the clock, the pulses,
 * the warning and the vibration and writes what it draws to the log. The panel must first receive
 * SceneActiveMessage, or Draw does nothing. A lost life is the exception to the immediate changes:
 * the displayed count follows only when a saved state is restored.
 */
#include "game/front/panel/ScorePanel.h"
#include "game/front/panel/PanelDrawing.h"
#include "tests/game/GameFixture.h"
#include "tests/game/PanelStage.h"
#include "tools/archive/PanelRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using namespace panel_test;

constexpr uint32_t kScoreSample = 1;
constexpr uint32_t kHealthSample = 2;
constexpr uint32_t kLifeSample = 3;

// Entries: 0 the font, 1 the lives icon, 2 the health sprite, 3 the score icon, 4 the clock icon, 5-7 the
// score, health and life samples.
class ScorePanelTest : public PanelStage {
protected:
    ScorePanelTest() {
        // The order of these calls sets the entry numbers that Build stores as references.
        stage.Add(&font);
        stage.Add(&livesIcon);
        stage.Add(&health);
        stage.Add(&scoreIcon);
        stage.Add(&clockIcon);
        stage.Add(&scoreSound);
        stage.Add(&healthSound);
        stage.Add(&lifeSound);
    }

    CScorePanel* Build(bool withSounds = true) {
        // The first five references are the font and the sprites. The last three are the sounds,
        // and left empty they give a panel that plays none.
        archive::ScorePanel stored{{0}, {1}, {2}, {3}, {4}, {}, {}, {}};
        if (withSounds) {
            stored.scoreSound = {5};
            stored.healthSound = {6};
            stored.lifeSound = {7};
        }
        return stage.Build<CScorePanel>(archive::ScorePanelRecord(stored), 10804, kKey);
    }
    // A panel in a running scene, slid into place, with the log cleared.
    CScorePanel* Shown() {
        CScorePanel* panel = Build();
        panel->Receive(nullptr, SceneActiveMessage, 0, 0);
        // The slide covers 489 units at 3000 a second, so one second is enough. It also puts the
        // play time at 1 s, which tests that read the clock must allow for.
        Draw(panel, 1.0f);
        log.clear();
        return panel;
    }
    void SetMaxHealth(int extra) {
        ProgressRecord progress;
        // One bit is set for each extra point of health: 4 gives binary 1111, and with the basic 6
        // the maximum becomes 10. This has to come before Build, since a new panel starts at its
        // full health.
        progress.collectedLevels = (1u << extra) - 1;
        gameState.SetProgress(&progress);
    }
    // The texts drawn in the log that start with the quote of the given text.
    std::vector<std::string> TextsOf(const std::string& text) { return Take("'" + text + "'"); }

    static constexpr uint32_t kKey = 0x0003000B;
    FontDouble font;
    RecordingSprite livesIcon{"lives", log};
    RecordingSprite health{"health", log};
    RecordingSprite scoreIcon{"score", log};
    RecordingSprite clockIcon{"clock", log};
    CSampleDescriptor scoreSound{Sample(kScoreSample)};
    CSampleDescriptor healthSound{Sample(kHealthSample)};
    CSampleDescriptor lifeSound{Sample(kLifeSample)};
};

TEST_F(ScorePanelTest, LivesDependOnTheDifficultyAndShowOneLess) {
    const struct {
        uint16_t difficulty;
        int32_t lives;
        const char* shown;
    } cases[] = {{0, 11, "10"}, {1, 7, "6"}, {2, 5, "4"}};
    for (const auto& c : cases) {
        gameState.SetDifficulty(c.difficulty);
        CScorePanel* panel = Build();
        EXPECT_EQ(panel->GetLives(), c.lives) << c.difficulty;
        panel->Receive(nullptr, SceneActiveMessage, 0, 0);
        log.clear();
        // After so short a time the clock shows nothing but zeros, so a "6" or "4" can only be the
        // lives count.
        Draw(panel, 0.02f);
        EXPECT_EQ(TextsOf(c.shown).size(), 1u) << c.difficulty;
        EXPECT_EQ(panel->Receive(nullptr, QueryPanelBusyMessage, 0, 0), 0u);
        stage.Destroy(panel);
    }
}

TEST_F(ScorePanelTest, RegistersAsALateDrawClientAndStartsFull) {
    CScorePanel* panel = Build();
    ASSERT_EQ(scheduler.infos.size(), 1u);
    EXPECT_EQ(scheduler.infos[0]->flags, kClientWantsDraw);
    EXPECT_EQ(scheduler.infos[0]->clientPriority, 10000);
    EXPECT_EQ(scheduler.infos[0]->id, 0u);
    EXPECT_EQ(panel->GetHealth(), 6);
    EXPECT_EQ(panel->GetScore(), 0);
    EXPECT_EQ(panel->GetPlayTime(), 0.0f);
    EXPECT_EQ(panel->GetSlideOffset(), 489.0f);
    // The panel holds one string object for as long as it exists; the count must be back at 0 once
    // it is destroyed.
    EXPECT_EQ(strings.live, 1);
    uint32_t id = 0;
    // The first argument is the address to write the id to, and the answer 1 says it was written.
    // The id is the key given to Build.
    EXPECT_EQ(panel->Receive(nullptr, ActorQueryIdMessage, reinterpret_cast<uintptr_t>(&id), 0), 1u);
    EXPECT_EQ(id, kKey);
    stage.Destroy(panel);
    EXPECT_EQ(strings.live, 0);
}

TEST_F(ScorePanelTest, PickUpsChangeTheValuesAndPlayTheirSounds) {
    CScorePanel* panel = Shown();
    panel->AddScore(25);
    panel->AddScore(5);
    EXPECT_EQ(panel->GetScore(), 30);
    // 6 - 4 + 1 leaves 3, which is low enough for the warning, so its phase stands at the full 2
    // s.
    panel->TakeDamage(4);
    panel->AddHealth(1);
    EXPECT_EQ(panel->GetHealth(), 3);
    EXPECT_FLOAT_EQ(panel->GetHealthWarningPhase(), 2.0f);
    panel->AddHealth(10);
    EXPECT_EQ(panel->GetHealth(), 6) << "health is added up to the maximum";
    panel->TakeDamage(2);
    panel->AddLives(1);
    EXPECT_EQ(panel->GetLives(), 12);
    EXPECT_EQ(panel->GetDisplayedLives(), 12);
    EXPECT_EQ(panel->GetHealth(), 6) << "a life refills health";
    // Two scores, two health pick-ups and one life. The refill that comes with the life does not
    // play the health sound as well.
    EXPECT_EQ(Take("play"), (std::vector<std::string>{"play 1", "play 1", "play 2", "play 2", "play 3"}));
    // The new count shows at once, pulsing: grown, and back to full size after 1.5 s.
    Draw(panel, 0.5f);
    const std::vector<std::string> pulsed = TextsOf("11");
    ASSERT_EQ(pulsed.size(), 1u);
    EXPECT_EQ(pulsed[0].substr(pulsed[0].find("scale")), "scale 1.3");
    // With the frame above this makes 2 s, past the end of the pulse. The log is then cleared so
    // that just the settled frame is compared.
    for (int frame = 0; frame < 3; ++frame) {
        Draw(panel, 0.5f);
    }
    log.clear();
    Draw(panel, 0.5f);
    EXPECT_EQ(TextsOf("11"), (std::vector<std::string>{"'11' at 450,2202 scale 1"}));
}

TEST_F(ScorePanelTest, PanelWithoutSoundsStaysSilent) {
    CScorePanel* panel = Build(false);
    panel->AddScore(1);
    panel->AddHealth(1);
    panel->AddLives(1);
    EXPECT_TRUE(Take("play").empty());
    EXPECT_EQ(panel->GetScore(), 1);
}

TEST_F(ScorePanelTest, DamagePastTheHealthKillsAndDrawsNoFill) {
    CScorePanel* panel = Shown();
    EXPECT_EQ(panel->TakeDamage(2), 0);
    EXPECT_EQ(panel->GetHealth(), 4);
    // 9 is more than the 4 left, so health stops at 0 rather than going to -5. The answer 1
    // reports the death; a hit that is survived answers 0.
    EXPECT_EQ(panel->TakeDamage(9), 1);
    EXPECT_EQ(panel->GetHealth(), 0);
    Draw(panel, 0.1f);
    // Frame 2 and the dark frame 0 of the gauge remain. Frame 1, the fill, is missing because
    // health is 0.
    const std::vector<std::string> gauge = Take("health");
    EXPECT_EQ(gauge, (std::vector<std::string>{"health 2 at 177,2542 colour 808080 scale 1",
                                               "health 0 at 177,2542 colour 303030 scale 1"}));
}

TEST_F(ScorePanelTest, LowHealthVibratesForSixSecondsOfDrawnFrames) {
    const struct {
        int32_t damage;
        size_t calls;
    } cases[] = {{3, 0}, {4, 12}, {5, 12}};
    // Health 3 gives no vibration, although the low-health warning already starts there; 2 and 1
    // do. Six seconds in frames of 0.5 s make 12 calls, and the other 8 frames add none.
    for (const auto& c : cases) {
        CScorePanel* panel = Shown();
        devices.pad.vibrations.clear();
        panel->TakeDamage(c.damage);
        for (int frame = 0; frame < 20; ++frame) {
            Draw(panel, 0.5f);
        }
        EXPECT_EQ(devices.pad.vibrations.size(), c.calls) << "damage " << c.damage;
        // A new scene clears what was left.
        panel->TakeDamage(0);
        panel->Receive(nullptr, SceneActiveMessage, 0, 0);
        EXPECT_EQ(panel->GetVibrationTime(), 0.0f);
        stage.Destroy(panel);
    }
}

TEST_F(ScorePanelTest, ExtraHealthPipsFlashAndEmptyWhenLost) {
    SetMaxHealth(4);
    CScorePanel* panel = Shown();
    EXPECT_EQ(panel->GetHealth(), 10);
    // The pips stand for health above 6, and 0.5 is the size of a full pip at rest.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(panel->GetPip(i), 0.5f) << i;
    }
    Draw(panel, 0.01f);
    const std::vector<std::string> full = Take("health 1");
    // The fill, then four full pips.
    ASSERT_EQ(full.size(), 5u);
    EXPECT_EQ(full[1], "health 1 at 442,2659 colour 808080 scale 0.5");
    // 10 - 3 = 7 leaves only pip 0 filled. Pips 1 to 3 jump to 1.0 and then shrink by 2 a second:
    // 0.5 after a quarter of a second, 0 after half.
    EXPECT_EQ(panel->TakeDamage(3), 0);
    EXPECT_EQ(panel->GetPip(0), 0.5f);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(panel->GetPip(i), 1.0f) << i;
    }
    Draw(panel, 0.25f);
    EXPECT_EQ(panel->GetPip(0), 0.5f);
    EXPECT_EQ(panel->GetPip(3), 0.5f);
    Draw(panel, 0.25f);
    EXPECT_EQ(panel->GetPip(3), 0.0f);
    log.clear();
    Draw(panel, 0.25f);
    // Four sockets, and only pip 0 drawn over its socket.
    EXPECT_EQ(Take("health 0").size(), 5u);
    EXPECT_EQ(panel->GetPip(0), 0.5f);
    // A lost pip flashes bright while it is above half size.
    panel->TakeDamage(1);
    Draw(panel, 0.01f);
    const std::vector<std::string> flashing = Take("health 1");
    // The fill and pip 0; pips 1 to 3 have shrunk to 0 and are no longer drawn.
    ASSERT_EQ(flashing.size(), 2u);
    EXPECT_NE(flashing[1].find("colour FCFCFC scale 0.98"), std::string::npos) << flashing[1];
}

TEST_F(ScorePanelTest, FrameLayoutSlidesIntoPlace) {
    CScorePanel* panel = Build();
    panel->Receive(nullptr, SceneActiveMessage, 0, 0);
    Draw(panel, 0.02f);
    // 0.02 s at 3000 a second take 60 off 489.
    EXPECT_FLOAT_EQ(panel->GetSlideOffset(), 429.0f);
    // The gauge and the clock slide only vertically: 2542 + 429 = 2971. The icons for lives and
    // score also come in from the sides, at 177 - 429 = -252 and 3573 + 429 = 4002.
    EXPECT_TRUE(Logged("health 2 at 177,2971 colour 808080 scale 1")) << LogText(log);
    EXPECT_TRUE(Logged("lives 0 at -252,2503 colour 808080 scale 1"));
    // The numbers travel one and a half times as far sideways, about 643 units: from -193 to 450
    // here, and from 4169 to 3526 for the score.
    EXPECT_TRUE(Logged("'10' at -193,2631 scale 1"));
    EXPECT_TRUE(Logged("clock 0 at 3573,2971 colour 808080 scale 1"));
    EXPECT_TRUE(Logged("score 0 at 4002,2503 colour 808080 scale 1"));
    EXPECT_TRUE(Logged("'0' at 4169,2631 scale 1"));
    log.clear();
    Draw(panel, 1.0f);
    EXPECT_EQ(panel->GetSlideOffset(), 0.0f);
    const std::vector<std::string> expected = {
        "health 2 at 177,2542 colour 808080 scale 1",
        "health 0 at 177,2542 colour 303030 scale 1",
        "health 1 at 184,2553 colour 808080 scale 1",
        "lives 0 at 177,2074 colour 808080 scale 1",
        "'10' at 450,2202 scale 1",
        "clock 0 at 3573,2542 colour 808080 scale 1",
    };
    ASSERT_GE(log.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 6), expected);
    // The time "     0:01:0", one character a column, each centred on it.
    EXPECT_EQ(log[6], "' ' at 2483,2670 scale 1");
    EXPECT_EQ(log[11], "'0' at 2988,2670 scale 1");
    EXPECT_EQ(log[16], "'0' at 3493,2670 scale 1");
    EXPECT_EQ(log.at(17), "score 0 at 3573,2074 colour 808080 scale 1");
    EXPECT_EQ(log.at(18), "'0' at 3526,2202 scale 1");
    // Six lines for the gauge, the lives and the clock icon, eleven clock characters, then the
    // score icon and its number.
    EXPECT_EQ(log.size(), 19u);
}

TEST_F(ScorePanelTest, PlayTimeReadsInMinutesThenHours) {
    // The last digit is tenths of a second, so 59.5 reads 0:59:5. The hours appear from 3600 s on,
    // the text stays 11 characters wide, and a time below zero reads as zero.
    const struct {
        float seconds;
        const char* text;
    } cases[] = {
        {0.0f, "     0:00:0"},    {59.5f, "     0:59:5"},   {3599.5f, "    59:59:5"},
        {3600.0f, "  1:00:00:0"}, {7200.0f, "  2:00:00:0"}, {-3.2f, "     0:00:0"},
    };
    for (const auto& c : cases) {
        char text[kPanelTimeTextSize];
        FormatPanelTime(c.seconds, text);
        EXPECT_STREQ(text, c.text) << c.seconds;
    }
}

TEST_F(ScorePanelTest, PlayTimeStopsAtTwoHours) {
    CScorePanel* panel = Shown();
    Draw(panel, 7000.0f);
    // 1 + 7000 + 7000 s would be 14001, but the time is held at 7200.
    Draw(panel, 7000.0f);
    EXPECT_EQ(panel->GetPlayTime(), 7200.0f);
}

TEST_F(ScorePanelTest, NothingIsDrawnOrTimedOutsideARunningScene) {
    CScorePanel* panel = Build();
    Draw(panel, 0.5f);
    EXPECT_TRUE(log.empty()) << "before the scene is active";
    panel->Receive(nullptr, SceneActiveMessage, 0, 0);
    clock.Stop();
    Draw(panel, 0.5f);
    EXPECT_TRUE(log.empty()) << "while the game clock stands";
    EXPECT_EQ(panel->GetPlayTime(), 0.0f);
    // The slide waits as well, so the panel still comes in from the start once the clock runs.
    EXPECT_EQ(panel->GetSlideOffset(), 489.0f);
    clock.Start();
    Draw(panel, 0.5f);
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(panel->GetPlayTime(), 0.5f);
    panel->Receive(nullptr, SceneReleasedMessage, 0, 0);
    log.clear();
    Draw(panel, 0.5f);
    EXPECT_TRUE(log.empty()) << "after the scene is released";
}

TEST_F(ScorePanelTest, LostLifeShowsAfterTheCheckpointRestoreAndBlinks) {
    CScorePanel* panel = Shown();
    panel->AddScore(40);
    int32_t saved = 0;
    // The saved state is the score alone, and the answer 4 is its size in bytes.
    EXPECT_EQ(panel->Receive(nullptr, SaveStateMessage, reinterpret_cast<uintptr_t>(&saved), 0), 4u);
    EXPECT_EQ(saved, 40);
    panel->AddScore(9);
    panel->TakeDamage(6);
    EXPECT_EQ(panel->LoseLives(1), 0);
    EXPECT_EQ(panel->GetLives(), 10);
    // The count drawn stays at the old value until the restore, and the panel answers busy for as
    // long as the two differ.
    EXPECT_EQ(panel->GetDisplayedLives(), 11);
    EXPECT_EQ(panel->Receive(nullptr, QueryPanelBusyMessage, 0, 0), 1u);
    // No record: the panel stays as it is.
    panel->Receive(nullptr, RestoreStateMessage, 0, 0);
    EXPECT_EQ(panel->GetScore(), 49);
    EXPECT_EQ(panel->GetHealth(), 0);
    EXPECT_EQ(panel->Receive(nullptr, QueryPanelBusyMessage, 0, 0), 1u);
    // Takes the saved 40 in place of 49, refills health and lets the displayed lives catch up. The
    // lives themselves stay at 10, so the loss is kept.
    panel->Receive(nullptr, RestoreStateMessage, reinterpret_cast<uintptr_t>(&saved), 0);
    EXPECT_EQ(panel->GetScore(), 40);
    EXPECT_EQ(panel->GetHealth(), 6);
    EXPECT_EQ(panel->GetDisplayedLives(), 10);
    EXPECT_EQ(panel->Receive(nullptr, QueryPanelBusyMessage, 0, 0), 0u);
    // The new count "9" blinks for 5 seconds, six times a second, then stays.
    log.clear();
    int shown = 0;
    for (int frame = 0; frame < 120; ++frame) {
        Draw(panel, 1.0f / 24.0f);
        // A blink that is on half the time gives about 60 of the 120 frames. The clock's own
        // digits count too, so a 9 in its tenths adds to the sum, and the bounds leave room for
        // that.
        shown += static_cast<int>(TextsOf("9").size());
    }
    EXPECT_GT(shown, 40);
    EXPECT_LT(shown, 80);
    for (int frame = 0; frame < 5; ++frame) {
        Draw(panel, 1.0f / 24.0f);
        // The clock must not show a 9 here. These frames lie just after a whole second, with
        // tenths from 0 to 2, so the single match is the lives count.
        EXPECT_EQ(TextsOf("9").size(), 1u) << frame;
    }
}

TEST_F(ScorePanelTest, NoLivesLeftIsReported) {
    gameState.SetDifficulty(2);
    CScorePanel* panel = Build();
    EXPECT_EQ(panel->LoseLives(4), 0);
    // Only one of the 5 lives is left by now, so losing 3 stops at 0 and answers 1.
    EXPECT_EQ(panel->LoseLives(3), 1);
    EXPECT_EQ(panel->GetLives(), 0);
}

TEST_F(ScorePanelTest, LowHealthWarningRepeatsWhileAtThreeOrBelow) {
    CScorePanel* panel = Shown();
    panel->TakeDamage(3);
    EXPECT_FLOAT_EQ(panel->GetHealthWarningPhase(), 2.0f);
    // 2 s down to 0, then below it: two thirds of a second on.
    for (int frame = 0; frame < 5; ++frame) {
        Draw(panel, 0.5f);
    }
    // Five frames take 2.5 s from a phase of 2. The fourth ends exactly at 0 and does not restart
    // it; the fifth goes to -0.5, and adding 0.6667 leaves 0.1667.
    EXPECT_NEAR(panel->GetHealthWarningPhase(), 0.6666667f - 0.5f, 1e-5f);
    // Health is now 5. The phase may run out, but it must stop at 0 instead of starting again.
    panel->AddHealth(2);
    for (int frame = 0; frame < 6; ++frame) {
        Draw(panel, 0.5f);
    }
    EXPECT_EQ(panel->GetHealthWarningPhase(), 0.0f) << "above 3 the warning runs out";
}

} // namespace

namespace {

// The panel's score through a checkpoint of the engine's actor manager.
class ScorePanelCheckpointTest : public GameFixture {
protected:
    void SetUp() override { StartEngine(); }

    WorldObjectStage stage;
};

TEST_F(ScorePanelCheckpointTest, RestoreKeepsTheSavedScoreAndRefillsHealth) {
    // No font or sprites: the panel keeps its values all the same.
    const archive::ScorePanel stored{{90}, {91}, {92}, {93}, {94}, {}, {}, {}};
    auto* panel = stage.Build<CScorePanel>(archive::ScorePanelRecord(stored), 10804, 0x00030004);
    CActorManager* actors = Actors();
    SendScene(actors, SceneActiveMessage);
    panel->AddScore(30);
    // The score is saved at 30; what follows happens after the checkpoint.
    SendScene(actors, ScopeCheckpointSaveMessage);
    panel->AddScore(5);
    panel->TakeDamage(4);
    panel->LoseLives(1);
    EXPECT_EQ(panel->Receive(nullptr, QueryPanelBusyMessage, 0, 0), 1u);
    // Making the scene active again is what brings the saved state back through the actor manager.
    // The 5 points are gone and health is full, but the lost life stays lost, since lives are not
    // part of the saved state.
    SendScene(actors, SceneActiveMessage);
    EXPECT_EQ(panel->GetScore(), 30);
    EXPECT_EQ(panel->GetHealth(), 6);
    EXPECT_EQ(panel->GetLives(), 10);
    EXPECT_EQ(panel->Receive(nullptr, QueryPanelBusyMessage, 0, 0), 0u);
}

} // namespace
