// The end-of-level menu in scene 0 of a small game, with a panel and a scene controller of its own: the
// trigger against a busy panel, the count and time lines with their places, the progress and best time it
// commits and the scene it sends the game to.
#include "game/front/menus/EndOfLevelMenu.h"
#include "game/world/message/ScorePanelInterface.h"
#include "game/world/state/SceneControl.h"
#include "graphics/system2d/2DSystem.h"
#include "tests/game/FrontRecorders.h"
#include "tests/game/SceneGameFixture.h"
#include "tests/support/TaggedObjectFactory.h"
#include "tools/archive/FrontMenuRecords.h"

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Sent to the menu as the message id itself, with both parameters 0.
constexpr uint32_t kCross = 0x5E;

// What the panel and the scene controller stand-ins answer, and the scenes the menu asks for.
struct LevelWorld {
    int32_t score = 0;
    float playTime = 0.0f;
    // Given back unchanged as the panel's answer to the busy query; any value but 0 makes the menu
    // drop its trigger.
    uintptr_t busy = 0;
    uintptr_t sceneIndex = 2;
    int32_t level = 0;
    // Scene numbers in the order they were asked for, so a test can also tell that no scene, or
    // more than one, was requested.
    std::vector<uintptr_t> gotoScenes;
};

// Reads the shared world at each call instead of copying it, so a test can change the score, time
// or busy answer after the scene has started, as the busy panel test does.
class PanelStandIn final : public CResourceObject, public IRVScorePanel {
public:
    static constexpr int16_t kTypeCode = 30013;
    PanelStandIn(int32_t, LevelWorld& world) : world_(world) {}
    int32_t QueryInterface(uint32_t, void** out) override { return AnswerInterface(out, nullptr); }
    uintptr_t Receive(IRVUnknown*, uint32_t message, uintptr_t, uintptr_t) override {
        return message == QueryPanelBusyMessage ? world_.busy : 0;
    }
    void AddScore(int32_t) override {}
    int32_t GetScore() override { return world_.score; }
    float GetPlayTime() override { return world_.playTime; }
    void AddHealth(int32_t) override {}
    void AddLives(int32_t) override {}
    int32_t GetLives() override { return 1; }
    int32_t TakeDamage(int32_t) override { return 0; }
    int32_t LoseLives(int32_t) override { return 0; }

private:
    LevelWorld& world_;
};

// Records the first parameter of each go-to-scene message instead of changing scene, so the menu
// stays alive to be checked after its commit. Both level queries give the same number, whichever
// scene index is passed.
class SceneStandIn final : public CResourceObject, public IRVClient, public ISceneControl {
public:
    static constexpr int16_t kTypeCode = 30014;
    SceneStandIn(int32_t, LevelWorld& world) : world_(world) {}
    int32_t QueryInterface(uint32_t, void** out) override { return AnswerInterface(out, nullptr); }
    uintptr_t Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) override {
        if (message == GetSceneIndexMessage) {
            return world_.sceneIndex;
        }
        if (message == GotoSceneMessage) {
            world_.gotoScenes.push_back(p1);
        }
        return 0;
    }
    void RequestQuit() override {}
    int32_t GetCurrentLevelNumber() override { return world_.level; }
    int32_t GetLevelNumber(uint32_t) override { return world_.level; }
    void FadeMusic(int32_t) override {}

private:
    LevelWorld& world_;
};

// Kept as a separate struct so that it can be the first base of the fixture: bases are built in
// order and destroyed in reverse, so the world and its factories exist before the game and outlast
// it. Within it, the world comes before the two factories that take it.
struct LevelWorldHolder {
    LevelWorld world;
    TaggedObjectFactory<PanelStandIn, LevelWorld> panels{world};
    TaggedObjectFactory<SceneStandIn, LevelWorld> scenes{world};
};

// Scene 0: entry 0 the fixture's, the panel, the scene controller, a sprite for all seven, an event, the
// menu.
constexpr uint16_t kPanelEntry = 1;
// These numbers must follow the order in which StartMenu pushes its records, counting from 1 after
// the fixture's own entry.
constexpr uint16_t kSceneEntry = 2;
constexpr uint16_t kSpriteEntry = 3;
constexpr uint16_t kEventEntry = 4;
constexpr uint16_t kMenuEntry = 5;

// Builds two part sets, the first with the given duration and the second fixed at half a second.
// StartMenu passes 0.1 for the transition and 0.2 for the background.
archive::CharacterData Character(float firstDuration) {
    archive::CharacterData character;
    for (int set = 0; set < 2; ++set) {
        archive::PartSetData data;
        data.flags = 1;
        data.duration = set == 0 ? firstDuration : 0.5f;
        character.sets.push_back(data);
    }
    return character;
}

class EndOfLevelMenuTest : public LevelWorldHolder, public MenuLogHolder, public SceneGameFixture {
protected:
    // The factories must be registered before StartMenu starts the scene, whose records carry the
    // type codes they serve.
    EndOfLevelMenuTest() {
        AddResourceFactory(&panels);
        AddResourceFactory(&scenes);
        AddResourceFactory(&sprites);
        AddResourceFactory(&events);
    }

    // Starts the scene with a menu whose level holds the given total to collect. Its assertions
    // only leave this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as
    // well.
    void StartMenu(int32_t total) {
        std::vector<SceneRecord> records;
        records.push_back({PanelStandIn::kTypeCode, archive::RecordBuilder().U32(0).I32(0)});
        records.push_back({SceneStandIn::kTypeCode, archive::RecordBuilder().U32(0).I32(0)});
        records.push_back({RecordingSprite::kTypeCode, archive::RecordBuilder().U32(0).I32(0)});
        records.push_back({RecordingEvent::kTypeCode, archive::RecordBuilder().U32(0).I32(0)});
        archive::EndOfLevelMenuData data;
        data.panel = archive::Reference{kPanelEntry};
        data.sceneController = archive::Reference{kSceneEntry};
        data.total = total;
        data.transition = Character(0.1f);
        data.background = Character(0.2f);
        data.sprites.fill(archive::Reference{kSpriteEntry});
        data.eventClient = archive::Reference{kEventEntry};
        records.push_back(
            {static_cast<int16_t>(GameClassId::EndOfLevelMenu), archive::EndOfLevelMenuRecord(data)});
        ASSERT_NO_FATAL_FAILURE(StartFirstScene(std::move(records)));
        ASSERT_TRUE(Menu()) << traces.Text();
    }

    // Looks the menu up again on each call. StartMenu asserts that it is found; the other helpers
    // use the pointer unchecked and so must run after it.
    CEndOfLevelMenu* Menu() {
        return ResolveAs<CEndOfLevelMenu>(SceneScope(), archive::Reference{kMenuEntry}.Encode(), "test");
    }

    // Runs frames of 50 ms, each with the menus' 2-D pass, until the menu reaches the state; false when it
    // does not within the frames.
    bool RunUntil(CEndOfLevelMenu::State state, int frames = 1000) {
        // The state is tested before each frame, so a menu already there runs no frame at all. The
        // default limit of 1000 frames is 50 seconds of game time.
        for (int frame = 0; frame < frames && Menu()->GetState() != state; ++frame) {
            Frames(1, 50);
            Menus()->Receive(nullptr, Render2DMessage, 0, 0);
        }
        return Menu()->GetState() == state;
    }

    // Opens the screen, runs it to the wait for cross and presses it.
    void Finish(bool failed) {
        Menu()->Receive(nullptr, TriggerMessage, failed ? 1 : 0, 0);
        // Level 6 plays a shorter sequence that waits in a state of its own, so world.level has to
        // be set before this call.
        const auto waiting = world.level == 6 ? CEndOfLevelMenu::ShortWaiting : CEndOfLevelMenu::Waiting;
        ASSERT_TRUE(RunUntil(waiting)) << Menu()->GetState();
        // Cross counts only in the waiting state, which is why the run above must succeed first;
        // this press leads to the commit.
        Menu()->Receive(nullptr, kCross, 0, 0);
    }

    ProgressRecord Progress() {
        ProgressRecord progress{};
        GameState()->GetProgress(&progress);
        return progress;
    }
};

// One finished level: what the game holds beforehand and what the commit must leave behind. The
// completed and collected values are bit masks in which bit n stands for level n, so completing
// level 4 on top of 0x05 gives 0x15.
struct CommitCase {
    const char* name;
    uintptr_t scene;
    int32_t level;
    bool failed;
    int32_t total;
    int32_t score;
    uint32_t completedBefore;
    uintptr_t next;
    uint32_t completed;
    uint32_t collected;
    // The level-set flag afterwards (7, the value before, when it is not set).
    int32_t levelSetFlag;
};

// Makes GoogleTest print the case name in its messages instead of the raw bytes of the struct.
void PrintTo(const CommitCase& c, std::ostream* out) {
    *out << c.name;
}

class EndOfLevelCommitTest : public EndOfLevelMenuTest, public ::testing::WithParamInterface<CommitCase> {};

TEST_P(EndOfLevelCommitTest, CommitsTheProgressAndChoosesTheNextScene) {
    const CommitCase& c = GetParam();
    world.sceneIndex = c.scene;
    world.level = c.level;
    world.score = c.score;
    world.playTime = 100.0f;
    ASSERT_NO_FATAL_FAILURE(StartMenu(c.total));
    ProgressRecord before{};
    before.started = 1;
    before.completedLevels = c.completedBefore;
    // The earlier progress has to be in place before Finish, since the commit adds the level's bit
    // to these masks.
    GameState()->SetProgress(&before);
    // 7 is neither of the values the commit writes in these cases, 0 and 1, so finding it
    // afterwards shows that the flag was left alone.
    GameState()->SetLevelSetCompleteFlag(7);
    ASSERT_NO_FATAL_FAILURE(Finish(c.failed));
    EXPECT_EQ(Menu()->GetState(), CEndOfLevelMenu::Commit);
    EXPECT_EQ(world.gotoScenes, std::vector<uintptr_t>{c.next});
    EXPECT_EQ(Progress().completedLevels, c.completed);
    EXPECT_EQ(Progress().collectedLevels, c.collected);
    EXPECT_EQ(GameState()->GetLevelSetCompleteFlag(), c.levelSetFlag);
    // The short sequence of level 6 is left out of the check on the displayed count.
    if (c.level != 6) {
        EXPECT_EQ(Menu()->GetDisplayedCount(), c.score);
    }
}

// The collected bit needs 90 percent: 9 of 10 earns it, while 8 of 9 is about 88.9 percent and
// does not. A failed run can still earn it but never the completed bit. From scene 5 a loss leads
// to scene 7 and a win to scene 6; the other scenes here lead to 3. Level 40 has no bit in a
// 32-bit mask, so neither mask changes. A total of 0 completes the level without collecting it,
// even with a score of 4, and level 6 collects nothing even at 10 of 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, EndOfLevelCommitTest,
    ::testing::Values(CommitCase{"RaceLost", 5, 2, true, 10, 9, 0, 7, 0, 1u << 2, 7},
                      CommitCase{"RaceWonCompletesTheSet", 5, 4, false, 10, 9, 0x05, 6, 0x15, 1u << 4, 1},
                      CommitCase{"LevelOneClearsTheSetFlag", 2, 1, false, 10, 5, 0x15, 3, 0x17, 0, 0},
                      CommitCase{"FailedRunElsewhere", 2, 1, true, 10, 10, 0, 3, 0, 1u << 1, 7},
                      CommitCase{"EightOfNineIsBelowNinety", 8, 3, false, 9, 8, 0, 3, 1u << 3, 0, 7},
                      CommitCase{"Scene15", 15, 3, false, 9, 9, 0, 3, 1u << 3, 1u << 3, 7},
                      CommitCase{"Scene22", 22, 3, false, 9, 9, 0, 3, 1u << 3, 1u << 3, 7},
                      CommitCase{"NoLevelSceneMarksNoLevel", 2, ISceneControl::kNoLevel, false, 10, 10, 0, 3,
                                 0, 0, 0},
                      CommitCase{"ALevelPastTheMaskMarksNone", 2, 40, false, 10, 10, 0, 3, 0, 0, 0},
                      CommitCase{"ATotalOfZero", 2, 1, false, 0, 0, 0, 3, 1u << 1, 0, 0},
                      CommitCase{"ScoreAboveATotalOfZero", 2, 1, false, 0, 4, 0, 3, 1u << 1, 0, 0},
                      CommitCase{"TheLastLevelsShortSequence", 2, 6, false, 10, 10, 0, 3, 1u << 6, 0, 0}),
    [](const ::testing::TestParamInfo<CommitCase>& info) { return std::string(info.param.name); });

// The dropped trigger must leave no trace: the menu stays closed and no event fires. The same
// trigger then opens it once the panel is free, so it was the busy answer alone that held it back.
TEST_F(EndOfLevelMenuTest, ABusyPanelDropsTheTrigger) {
    ASSERT_NO_FATAL_FAILURE(StartMenu(10));
    world.busy = 1;
    Menu()->Receive(nullptr, TriggerMessage, 0, 0);
    Frames(2);
    EXPECT_EQ(Menu()->GetState(), CEndOfLevelMenu::Closed);
    EXPECT_FALSE(Menus()->IsOpen(Menu()));
    EXPECT_TRUE(log.fired.empty());
    world.busy = 0;
    Menu()->Receive(nullptr, TriggerMessage, 0, 0);
    EXPECT_EQ(Menu()->GetState(), CEndOfLevelMenu::Intro);
    EXPECT_EQ(log.fired[0], 1);
    // Cross before the wait does nothing; a second trigger neither.
    Menu()->Receive(nullptr, kCross, 0, 0);
    // This trigger carries the failed mark, unlike the first, so IsFailed staying false shows that
    // it was ignored rather than applied to the open menu.
    Menu()->Receive(nullptr, TriggerMessage, 1, 0);
    EXPECT_EQ(Menu()->GetState(), CEndOfLevelMenu::Intro);
    EXPECT_FALSE(Menu()->IsFailed());
    EXPECT_TRUE(world.gotoScenes.empty());
}

// The earlier times run from first place to third, in seconds. The expected place counts from 1.
struct TimeCase {
    const char* name;
    std::array<float, 3> earlier;
    int32_t place;
    // Whether the new time takes a place among the stored ones.
    bool stored;
};

void PrintTo(const TimeCase& c, std::ostream* out) {
    *out << c.name;
}

class EndOfLevelTimeTest : public EndOfLevelMenuTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(EndOfLevelTimeTest, TheTimeCountsDownPastTheEarlierBestTimes) {
    const TimeCase& c = GetParam();
    constexpr size_t kLevel = 3;
    // The table is ordered by place, then level, then difficulty; the leading 1 is the difficulty
    // set below. For level 3, first place is at 1 + 3 * kDifficultyCount, and each further place
    // lies kLevelCount * kDifficultyCount entries on.
    const auto slot = [](size_t place) { return 1 + (place * kLevelCount + kLevel) * kDifficultyCount; };
    world.level = static_cast<int32_t>(kLevel);
    world.score = 5;
    world.playTime = 59.5f;
    ASSERT_NO_FATAL_FAILURE(StartMenu(10));
    GameState()->SetDifficulty(1);
    SaveRecord save{};
    for (size_t place = 0; place < 3; ++place) {
        save.bestTimeTable[slot(place)] = c.earlier[place];
    }
    // The save record must be set before Finish runs the menu, which compares the new time with
    // these entries. Entries outside the three slots stay zero.
    GameState()->SetSaveRecord(save);
    ASSERT_NO_FATAL_FAILURE(Finish(false));
    EXPECT_EQ(Menu()->GetPlace(), c.place);
    EXPECT_FLOAT_EQ(Menu()->GetDisplayedTime(), 59.5f);
    // The new time is stored among the best times of the level and difficulty when it takes a place.
    const SaveRecord* after = GameState()->GetSaveRecord();
    // Searches all three places, so this tells whether the time was stored, not where. 59.5 is
    // exact in binary floating point, so comparing with == is sound.
    bool stored = false;
    for (size_t place = 0; place < 3; ++place) {
        stored = stored || after->bestTimeTable[slot(place)] == 59.5f;
    }
    EXPECT_EQ(stored, c.stored);
}

// The new time is 59.5 each time. Against 50, 80 and 100 it loses to the first and beats the
// second, so it takes place 2; against 70, 80 and 100 it takes place 1. Zeros mark empty places:
// the menu shows no place for them, yet the time is stored. Against 10, 20 and 30 it is neither
// placed nor stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, EndOfLevelTimeTest,
    ::testing::Values(TimeCase{"BeatsTheSecond", {50.0f, 80.0f, 100.0f}, 2, true},
                      TimeCase{"BeatsAllThree", {70.0f, 80.0f, 100.0f}, 1, true},
                      TimeCase{
                          "EmptyPlacesAreNeverReached", {0.0f, 0.0f, 0.0f}, CEndOfLevelMenu::kNoPlace, true},
                      TimeCase{"SlowerThanAll", {10.0f, 20.0f, 30.0f}, CEndOfLevelMenu::kNoPlace, false}),
    [](const ::testing::TestParamInfo<TimeCase>& info) { return std::string(info.param.name); });

// Minutes are padded with spaces to five characters and do not roll over into hours, so 3600
// seconds read as 60 minutes. 754.5 is 12 * 60 + 34.5, giving 12:34:5, with a colon before the
// tenths too.
TEST(EndOfLevelMenuText, TheTimeReadsMinutesSecondsAndTenths) {
    EXPECT_EQ(CEndOfLevelMenu::TimeText(59.5f), "    0:59:5");
    EXPECT_EQ(CEndOfLevelMenu::TimeText(3600.0f), "   60:00:0");
    EXPECT_EQ(CEndOfLevelMenu::TimeText(754.5f), "   12:34:5");
}

} // namespace
