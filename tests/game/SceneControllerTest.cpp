// The scene controller in the engine: a root scope holding the controller and the scenes' descriptors, each
// scene a small scope of its own in the same archive.
#include "foundation/util/ObjectArena.h"
#include "game/front/scene/SceneControllerRecord.h"
#include "tests/game/SceneGameFixture.h"

#include <string>

namespace {

using SceneControllerTest = SceneGameFixture;

// A start in scene 1 shows that the stored number is used and not simply the first entry. With
// three scenes in the table, the next ones are 2, then 0 by wrapping round, then 1 again.
TEST_F(SceneControllerTest, EntersTheStoredFirstSceneAndGoesOnThroughTheTable) {
    SceneGame game;
    game.controller.currentScene = 1;
    // A fatal assertion inside Start returns from Start alone; this wrapper makes the test stop as
    // well.
    ASSERT_NO_FATAL_FAILURE(Start(game));
    ASSERT_TRUE(Controller()) << traces.Text();
    EXPECT_EQ(ActiveScene(), SceneOffset(1)) << traces.Text();
    EXPECT_TRUE(Traced("CSceneController: scene 1 active"));
    for (size_t expected : {2, 0, 1}) {
        Send(NextSceneMessage);
        EXPECT_EQ(ActiveScene(), SceneOffset(expected)) << expected;
        EXPECT_EQ(Controller()->Receive(nullptr, GetSceneIndexMessage, 0, 0), expected);
    }
    // A reload takes the same table entry again, so the scene's offset stays that of scene 1.
    Send(ReloadSceneMessage);
    Frames(1);
    EXPECT_EQ(ActiveScene(), SceneOffset(1));
}

TEST_F(SceneControllerTest, SceneMessagesOfOneFrame) {
    // Matches no descriptor of the game, and is far above the scene indices it shares the optional
    // with, so it cannot be mistaken for one.
    constexpr uintptr_t kUnknownDescriptor = 0x1234;
    struct Message {
        uint32_t id;
        uintptr_t p1;
        // Index of the scene whose descriptor p2 names, or kUnknownDescriptor.
        std::optional<uintptr_t> descriptor;
    };
    struct Case {
        const char* name;
        std::vector<Message> messages;
        size_t scene;
        const char* trace;
    };
    // The scenes are numbered 0 to 2 and each case starts in scene 0. Two nexts both count from
    // the scene still active, giving 1 and not 2. A descriptor overrides the index: index 0 with
    // the descriptor of scene 2 leads to 2, and an unknown descriptor does not fall back on the
    // valid index 1.
    const Case cases[] = {
        {"two nexts advance one scene", {{NextSceneMessage, 0, {}}, {NextSceneMessage, 0, {}}}, 1, nullptr},
        {"a goto after a next wins", {{NextSceneMessage, 0, {}}, {GotoSceneMessage, 2, {}}}, 2, nullptr},
        {"goto by descriptor", {{GotoSceneMessage, 0, 2}}, 2, nullptr},
        {"goto past the table changes nothing", {{GotoSceneMessage, 3, {}}}, 0, "no scene 3 to go to"},
        {"goto an unknown descriptor changes nothing",
         {{GotoSceneMessage, 1, kUnknownDescriptor}},
         0,
         "the scene to go to is not in the scene table"},
    };
    SceneGame game;
    ASSERT_NO_FATAL_FAILURE(Start(game));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One game serves all cases, so each relies on the previous one having returned to scene
        // 0.
        ASSERT_EQ(ActiveScene(), SceneOffset(0));
        // Keeps a message traced by an earlier case from satisfying this one.
        traces.Clear();
        for (const Message& m : c.messages) {
            // Without a descriptor p2 stays 0 and the index in p1 decides.
            uintptr_t p2 = 0;
            if (m.descriptor) {
                p2 = *m.descriptor == kUnknownDescriptor
                         ? kUnknownDescriptor
                         : reinterpret_cast<uintptr_t>(Descriptor(static_cast<uint16_t>(*m.descriptor)));
            }
            Send(m.id, m.p1, p2);
        }
        // The controller names the new scene while the change is still pending, so both checks
        // come before the one on the active scene. A refused goto leaves the number at 0 and
        // nothing pending.
        EXPECT_EQ(Controller()->GetCurrentScene(), c.scene);
        EXPECT_EQ(Controller()->IsChangePending(), c.scene != 0);
        if (c.trace) {
            EXPECT_TRUE(Traced(c.trace)) << traces.Text();
        }
        EXPECT_EQ(ActiveScene(), SceneOffset(c.scene));
        // Back to scene 0 for the next case.
        Send(GotoSceneMessage, 0, 0);
    }
}

TEST_F(SceneControllerTest, LevelNumbersAndTheLevelIndexOfTheSceneLeft) {
    SceneGame game;
    game.scenes = 6;
    game.controller.levelFlags = {0, 0, 1, 1, 0, 1};
    game.withBetweenScenesScreen = false;
    ASSERT_NO_FATAL_FAILURE(Start(game));
    ASSERT_TRUE(Controller());
    // Flagged scenes are levels, numbered from 0 in table order; the others give 1000. Scene 5 has
    // two flagged scenes before it, 2 and 3, so it is level 2.
    const int32_t expected[] = {1000, 1000, 0, 1, 1000, 2};
    for (uint32_t scene = 0; scene < 6; ++scene) {
        EXPECT_EQ(Controller()->GetLevelNumber(scene), expected[scene]) << scene;
    }
    // Index 6 is one past the table of six scenes.
    EXPECT_EQ(Controller()->GetLevelNumber(6), ISceneControl::kNoLevel);
    // Leaving a menu scene keeps the stored level index; leaving a level stores its number.
    Send(GotoSceneMessage, 3);
    EXPECT_EQ(GameState()->GetLevelIndex(), -1);
    EXPECT_EQ(ActiveScene(), SceneOffset(3));
    EXPECT_EQ(Controller()->GetCurrentLevelNumber(), 1);
    // Scene 3 is left for scene 4, which is no level. The index stored is the 1 of the scene left,
    // not the 1000 of the one entered.
    Send(NextSceneMessage);
    EXPECT_EQ(GameState()->GetLevelIndex(), 1);
    EXPECT_EQ(ActiveScene(), SceneOffset(4));
}

TEST_F(SceneControllerTest, AQuitReleasesTheSceneAndEndsWithCodeZero) {
    SceneGame game;
    // The last scene of the table, from which an ordinary step would wrap to scene 0; the final
    // check shows that quitting enters no such scene.
    game.controller.currentScene = 2;
    ASSERT_NO_FATAL_FAILURE(Start(game));
    ASSERT_EQ(ActiveScene(), SceneOffset(2));
    Controller()->RequestQuit();
    EXPECT_EQ(TakeQuitRequest(), 0);
    // The scene's scope was a child of the root, so a count of 0 means that it has been released.
    EXPECT_EQ(Scopes()->GetRoot()->GetChildCount(), 0);
    EXPECT_FALSE(Traced("CSceneController: scene 0 (scope"));
}

TEST_F(SceneControllerTest, TheBetweenScenesScreenShowsWhileALaterSceneLoads) {
    SceneGame game;
    game.scenes = 4;
    ASSERT_NO_FATAL_FAILURE(Start(game));
    ASSERT_EQ(ActiveScene(), SceneOffset(0));
    struct Step {
        uint32_t scene;
        bool shown;
    };
    // The screen is expected for scenes 2 and 3 but not for 0 and 1, whichever scene is left:
    // going from 0 forward to 1 shows nothing, and neither does going from 3 back to 0.
    for (const Step step : {Step{1, false}, Step{3, true}, Step{0, false}, Step{2, true}}) {
        Send(GotoSceneMessage, step.scene);
        bool shown = false;
        bool left = false;
        // The old scene can still be running in the first frames after the message. Waiting for
        // left first keeps the loop from taking it for the new one; 80 frames bound the wait.
        for (int frame = 0; frame < 80 && !(left && Controller()->IsSceneRunning()); ++frame) {
            Frames(1);
            left = left || !Controller()->IsSceneRunning();
            // Remembered over the frames, because the screen is closed again by the time the new
            // scene runs.
            shown = shown || Menus()->IsOpen(BetweenScenesScreen());
        }
        EXPECT_EQ(shown, step.shown) << step.scene;
        EXPECT_EQ(ActiveScene(), SceneOffset(step.scene));
        EXPECT_FALSE(Menus()->IsOpen(BetweenScenesScreen())) << step.scene;
        EXPECT_EQ(GameClock()->IsRunning(), 1u) << step.scene;
    }
}

TEST_F(SceneControllerTest, TheDiscTrackFadesInToTheMusicVolume) {
    SceneGame game;
    game.scenes = 2;
    game.controller.trackNames = {"menu.cds", ""};
    ASSERT_NO_FATAL_FAILURE(Start(game));
    ASSERT_EQ(ActiveScene(), SceneOffset(0));
    ASSERT_NE(Controller()->GetTrackPlayer(), nullptr);
    EXPECT_GT(Controller()->GetFadeSpeed(), 0.0f);
    // 1.3 per second up to the music volume, reached in well under a second.
    const float before = Controller()->GetMusicLevel();
    // Ten frames of 20 ms make 0.2 s, in which the level may rise by 1.3 * 0.2 = 0.26; the check
    // below allows 0.05 more. The difference is used because the fade may already have begun
    // during the start.
    Frames(10, 20);
    const float after = Controller()->GetMusicLevel();
    EXPECT_GT(after, before);
    EXPECT_LE(after - before, 1.3f * 0.2f + 0.05f);
    // Another second would allow a rise of 1.3, so the level has to stop at the music volume and
    // not run past it.
    Frames(50, 20);
    EXPECT_FLOAT_EQ(Controller()->GetMusicLevel(), spu->music);
    EXPECT_FLOAT_EQ(spu->discLevels.back(), spu->music);
    // A lower music volume is taken at once.
    spu->music = 0.3f;
    Frames(1);
    EXPECT_FLOAT_EQ(spu->discLevels.back(), 0.3f);
    // The scene without a name gets no player.
    Send(NextSceneMessage);
    EXPECT_EQ(ActiveScene(), SceneOffset(1));
    EXPECT_EQ(Controller()->GetTrackPlayer(), nullptr);
}

TEST_F(SceneControllerTest, AStoredSceneOutsideTheTableCreatesNothing) {
    SceneGame game;
    game.scenes = 2;
    game.controller.currentScene = 7;
    ASSERT_NO_FATAL_FAILURE(Start(game));
    ASSERT_TRUE(Controller());
    // Gives the controller time in which it would have created a scene; the count of 0 below would
    // mean little right after the start.
    Frames(20);
    EXPECT_EQ(Scopes()->GetRoot()->GetChildCount(), 0);
    EXPECT_TRUE(Traced("CSceneController: scene 7 is not in the scene table of 2 scenes")) << traces.Text();
    // A goto into the table recovers.
    Send(GotoSceneMessage, 1);
    EXPECT_EQ(ActiveScene(), SceneOffset(1));
}

TEST_F(SceneControllerTest, RecordsWhoseTablesLeaveTheImageAreNotBuilt) {
    namespace layout = scene_controller_record;
    struct Case {
        const char* name;
        size_t field;
        uint32_t value;
    };
    const Case cases[] = {
        {"scene table", layout::kSceneTableOffset, 0x00FF0000u | layout::kSize},
        {"level flags", layout::kLevelFlagsOffset, 0xFFF0},
        {"track name table", layout::kTrackNamesOffset, 0x00020000u | 0xFFF0},
    };
    // The record is built anew for each case, so exactly one offset is bad and the error can come
    // from that table alone. The case name doubles as the start of the expected error text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        archive::SceneControllerData data;
        data.scenes = {{0}, {1}};
        data.trackNames = {"a", "b"};
        archive::RecordBuilder record = archive::SceneControllerRecord(data);
        record.SetU32(c.field, c.value);
        std::string error;
        // A reference into the record, and the view passed on owns nothing either, so record has
        // to outlive the build.
        const archive::Bytes& bytes = record.GetBytes();
        ObjectArena arena;
        ResourceConstruction construction{
            ByteView(bytes.data(), bytes.size()), kSceneControllerType, nullptr, nullptr, 0, 0, &arena};
        EXPECT_EQ(CSceneController::Build(construction, nullptr, error), nullptr);
        EXPECT_EQ(error, std::string(c.name) + " outside the image");
    }
    // A track name without its terminator inside the record.
    archive::SceneControllerData data;
    data.scenes = {{0}};
    data.trackNames = {"menu.cds"};
    archive::RecordBuilder record = archive::SceneControllerRecord(data);
    // A copy this time, since it is shortened. Dropping the last four bytes takes away the end of
    // the name, so the search for its terminator would run out of the image although the name's
    // offset is valid.
    archive::Bytes bytes = record.GetBytes();
    bytes.resize(bytes.size() - 4);
    ObjectArena arena;
    ResourceConstruction construction{
        ByteView(bytes.data(), bytes.size()), kSceneControllerType, nullptr, nullptr, 0, 0, &arena};
    std::string error;
    EXPECT_EQ(CSceneController::Build(construction, nullptr, error), nullptr);
    EXPECT_EQ(error, "track name 0 outside the image");
}

} // namespace
