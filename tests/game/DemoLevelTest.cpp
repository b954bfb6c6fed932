// End to end: the demo game in the engine with the software renderer and a scripted keyboard. In the level
// the keys steer the player, the path camera follows it, its progress is the track time, and the player stays
// ahead of it on screen; in the level, the race and the visuals the start key opens the pause page.
#include "game/front/menus/StartMenu.h"
#include "game/world/camera/OneSplineCam.h"
#include "game/world/physics/PhysicCollisionSystem.h"
#include "game/world/player/MainActor.h"
#include "game/world/player/MainBehaviour.h"
#include "game/world/scenery/Ornamental.h"
#include "game/world/sound/LoudSpeaker.h"
#include "menu/manager/MenuInterfaces.h"
#include "tests/game/DemoKeys.h"
#include "tests/game/SoftDemoLevel.h"
#include "tools/demo/DemoTitle.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

class DemoLevelTest : public ::testing::Test, public SoftDemoLevel {
protected:
    template <typename T>
    T* Entry(uint16_t entry) {
        return level.Entry<T>(entry);
    }
    void Enter(const std::string& start) { level.Enter(start); }
    void Frames(int count, uint32_t milliseconds = GameEngine::kFrameMilliseconds) {
        level.Frames(count, milliseconds);
    }
    uint16_t Screen(int32_t x, int32_t y) const { return ScreenPixel(*display, x, y); }
    // The scene's pause page, after the scene's visuals and the extras it has.
    IMenuScreen* PauseScreen(size_t extras) {
        return Entry<IMenuScreen>(
            static_cast<uint16_t>(demo::kCharacterEntry + 1 + extras + demo::kPauseScreenEntry));
    }
    static IRVMenuManager* Menus() { return GetInterfaceAs<IRVMenuManager>(MenuManagerId, IRVMenuManagerId); }
};

TEST_F(DemoLevelTest, TheSceneryBoxAndTheLoudspeakerRideTheCircle) {
    ASSERT_NO_FATAL_FAILURE(Enter("level"));
    auto* speaker = Entry<CLoudSpeaker>(demo::kLoudSpeakerEntry);
    auto* box = Entry<IRVActor>(demo::kOrnamentalEntry);
    ASSERT_TRUE(speaker && box) << level.traces.Text();
    for (int step = 0; step < 4; ++step) {
        Frames(25);
        EXPECT_NEAR(std::hypot(speaker->GetTransform()->position.x, speaker->GetTransform()->position.y),
                    demo::kLevelRadius, 20.0f)
            << step;
        const Vector3& at = box->GetTransform()->position;
        EXPECT_NEAR(std::hypot(at.x, at.y), demo::kLevelRadius, 20.0f) << step;
    }
}

// The arrows steer the player relative to the camera, which follows it and makes its progress round the
// circle the track time; space jumps.
TEST_F(DemoLevelTest, TheKeysSteerThePlayerAndTheCameraFollowsIt) {
    ASSERT_NO_FATAL_FAILURE(Enter("level"));
    auto* player = Entry<CMainActor>(demo::kPlayerEntry);
    auto* camera = Entry<C1SplineCam>(demo::kLevelCameraEntry);
    ASSERT_TRUE(player && camera) << level.traces.Text();
    ASSERT_TRUE(Entry<CResourceObject>(demo::kScorePanelEntry)) << level.traces.Text();
    Frames(10);
    const Vector3& at = player->GetPosition();
    EXPECT_EQ(player->GetBehaviour(), Entry<IMainBehaviour>(demo::kPlayerIdleEntry));
    EXPECT_NEAR(at.z, demo::kGroundHeight, 1.0f);
    EXPECT_NEAR(std::hypot(at.x, at.y), demo::kLevelRadius, 1.0f);
    // The player ahead of the camera fills the centre of the screen; the sky above shows nothing.
    EXPECT_NE(Screen(320, 240), 0);
    EXPECT_EQ(Screen(4, 4), 0);

    struct Step {
        const char* name;
        uint8_t key;
        float forward; // the sign of the expected move along the camera's forward and right directions
        float right;
    };
    const Step steps[] = {
        {"up", kKeyUp, 1.0f, 0.0f},
        {"left", kKeyLeft, 0.0f, -1.0f},
        {"down", kKeyDown, -1.0f, 0.0f},
        {"right", kKeyRight, 0.0f, 1.0f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const Vector3 from = at;
        const Vector3& eye = camera->GetTransform()->position;
        Vector3 forward{from.x - eye.x, from.y - eye.y, 0.0f};
        Vector3NormalizedCopy(forward, forward);
        const Vector3 right{forward.y, -forward.x, 0.0f};
        level.keyboard.Press(step.key);
        Frames(25);
        level.keyboard.Release(step.key);
        Frames(25);
        const Vector3 moved{at.x - from.x, at.y - from.y, 0.0f};
        const float along = Vector3Dot(moved, forward);
        const float across = Vector3Dot(moved, right);
        // Mostly the way the key says: the heading turns toward it while the player speeds up.
        const float way = along * step.forward + across * step.right;
        EXPECT_GT(way, 100.0f);
        EXPECT_LT(std::fabs(step.forward != 0.0f ? across : along), way);
        EXPECT_NEAR(at.z, demo::kGroundHeight, 1.0f);
    }

    // Moving round the circle moves the track time.
    const float trackTime = GameEngine::Actors()->GetTrackTime();
    level.keyboard.Press(kKeyUp);
    Frames(50);
    level.keyboard.Release(kKeyUp);
    Frames(10);
    EXPECT_NE(GameEngine::Actors()->GetTrackTime(), trackTime);

    // Space jumps: the player leaves the ground and lands again.
    float highest = at.z;
    level.keyboard.Press(kKeySpace);
    for (int frame = 0; frame < 100; ++frame) {
        Frames(1);
        highest = std::max(highest, at.z);
    }
    level.keyboard.Release(kKeySpace);
    Frames(50);
    EXPECT_GT(highest, demo::kGroundHeight + demo::kPlayerJumpHeight / 2.0f);
    EXPECT_NEAR(at.z, demo::kGroundHeight, 1.0f);
    EXPECT_EQ(player->IsOnGround(), 1);
}

// A checkpoint, a walk, a fatal hit: three seconds later the scene returns to the checkpoint, which puts the
// player back where it was saved, standing.
TEST_F(DemoLevelTest, AfterAFatalHitThePlayerRespawnsAtTheCheckpoint) {
    ASSERT_NO_FATAL_FAILURE(Enter("level"));
    auto* player = Entry<CMainActor>(demo::kPlayerEntry);
    ASSERT_TRUE(player) << level.traces.Text();
    Frames(10);
    const Vector3 saved = player->GetPosition();
    GameEngine::Scopes()->Receive(nullptr, SaveStateMessage, 0, 0);
    level.keyboard.Press(kKeyUp);
    Frames(25);
    level.keyboard.Release(kKeyUp);
    Frames(5);
    ASSERT_GT(std::hypot(player->GetPosition().x - saved.x, player->GetPosition().y - saved.y), 100.0f);

    DamageRecord hit;
    hit.amount = 1000;
    ASSERT_EQ(player->Receive(nullptr, DamageMessage, reinterpret_cast<uintptr_t>(&hit), 0), 1u);
    EXPECT_EQ(player->GetBehaviour(), Entry<IMainBehaviour>(demo::kPlayerDeathEntry));
    Frames(5);
    EXPECT_GT(player->GetDeathTimer(), 0.0f);
    for (int frame = 0;
         frame < 400 && player->GetBehaviour() != Entry<IMainBehaviour>(demo::kPlayerIdleEntry); ++frame) {
        Frames(1);
    }
    // Back at the checkpoint, at rest: the speed it had when it was hit does not carry it on.
    EXPECT_EQ(player->GetBehaviour(), Entry<IMainBehaviour>(demo::kPlayerIdleEntry));
    EXPECT_NEAR(player->GetPosition().x, saved.x, 1.0f);
    EXPECT_NEAR(player->GetPosition().y, saved.y, 1.0f);
    EXPECT_NEAR(player->GetPosition().z, demo::kGroundHeight, 1.0f);
    EXPECT_EQ(player->GetCurrentSpeed(), 0.0f);
    Frames(10);
    EXPECT_NEAR(player->GetPosition().y, saved.y, 1.0f);
}

TEST_F(DemoLevelTest, ThePropsStandOnTheGroundAndMove) {
    ASSERT_NO_FATAL_FAILURE(Enter("level"));
    auto* platform = Entry<IRVActor>(demo::kPlatformEntry);
    auto* anchor = Entry<IRVActor>(demo::kAnchorEntry);
    auto* hanging = Entry<IRVActor>(demo::kHangingEntry);
    ASSERT_TRUE(Entry<CResourceObject>(demo::kGroundSegmentEntry) &&
                Entry<CResourceObject>(demo::kBridgeEntry) &&
                Entry<CResourceObject>(demo::kConnectionEntry) && platform && anchor && hanging)
        << level.traces.Text();
    EXPECT_EQ(GameEngine::PhysicCollision()->GetGround().GetCount(), 1);
    GroundContact ground{};
    const float centre[2] = {0.0f, 0.0f};
    EXPECT_TRUE(GameEngine::PhysicCollision()->QueryGround(ground, centre));
    EXPECT_NEAR(ground.hit.position.z, demo::kGroundHeight, 1e-3f);

    // A quarter of its period on, the platform is on its way out; the hanging box swings below the anchor,
    // on its rope.
    Frames(static_cast<int>(demo::kPlatformSeconds * 1000.0f / 4.0f / 20.0f), 20);
    const float out = platform->GetTransform()->position.x - demo::kPropRadius;
    EXPECT_GT(out, demo::kPlatformTravel / 4.0f);
    EXPECT_LT(out, demo::kPlatformTravel);
    const Vector3& top = anchor->GetTransform()->position;
    const Vector3& bottom = hanging->GetTransform()->position;
    EXPECT_LT(bottom.z, top.z - demo::kRopeLength / 2.0f);
    EXPECT_NEAR(std::hypot(bottom.x - top.x, bottom.y - top.y, bottom.z - top.z), demo::kRopeLength,
                demo::kRopeLength / 4.0f);
}

TEST_F(DemoLevelTest, WithoutAStartTheGameEntersTheTitle) {
    ASSERT_NO_FATAL_FAILURE(Enter(""));
    EXPECT_NE(Entry<CStartMenu>(demo::kStartMenuEntry), nullptr);
    EXPECT_EQ(Entry<CLoudSpeaker>(demo::kLoudSpeakerEntry), nullptr);
}

TEST_F(DemoLevelTest, TheStartKeyPausesAndThePausePageGoesOnToTheNextScene) {
    ASSERT_NO_FATAL_FAILURE(Enter("visuals"));
    IMenuScreen* pause = PauseScreen(0);
    ASSERT_TRUE(pause) << level.traces.Text();
    EXPECT_FALSE(Menus()->IsOpen(pause));
    level.Tap(kKeyEscape);
    EXPECT_TRUE(Menus()->IsTop(pause));
    EXPECT_EQ(GameEngine::GameClock()->IsRunning(), 0u);
    // "Resume" closes the page.
    level.Tap(kKeyReturn);
    EXPECT_FALSE(Menus()->IsOpen(pause));
    EXPECT_EQ(GameEngine::GameClock()->IsRunning(), 1u);
    // Down past the sprite to "Next scene": the last scene goes on to the title.
    level.Tap(kKeyEscape);
    level.Tap(kKeyDown);
    level.Tap(kKeyDown);
    level.Tap(kKeyReturn);
    EXPECT_FALSE(Menus()->IsOpen(pause));
    for (int frame = 0; frame < 100 && !level.Traced("CSceneController: scene 0 active"); ++frame) {
        Frames(1);
    }
    level.sceneScope = GameEngine::Scopes()->GetRoot()->GetFirstChild();
    ASSERT_TRUE(level.sceneScope && level.sceneScope->GetState() == ScopeActive) << level.traces.Text();
    EXPECT_NE(Entry<CStartMenu>(demo::kStartMenuEntry), nullptr);
}

TEST_F(DemoLevelTest, AStartThatNamesNoSceneIsRefused) {
    EXPECT_THROW(demo::DemoGameArchive(level.scene, "nowhere"), std::runtime_error);
}

} // namespace
