// End to end: the demo level in the engine with the software renderer: the path camera follows the box that
// rides round the level as scenery, its progress is the track time, and the box stays ahead of it on screen.
#include "game/world/camera/OneSplineCam.h"
#include "game/world/physics/PhysicCollisionSystem.h"
#include "game/world/scenery/Ornamental.h"
#include "game/world/sound/LoudSpeaker.h"
#include "platform/display/HeadlessDisplay.h"
#include "render_soft/surface/SoftSurfaceBuilder.h"
#include "tests/game/DemoLevelEngine.h"
#include "tests/support/HeadlessSoftScreen.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

class DemoLevelTest : public ::testing::Test {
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

    platform::HeadlessDisplay* display = nullptr; // owned by the graphics engine
    CSoftSurfaceBuilder surfaces;
    DemoLevelEngine level{[this] { return MakeHeadlessSoftFrame(SoftFrameSize::Size640x480, display); },
                          surfaces};
};

TEST_F(DemoLevelTest, TheCameraFollowsTheSceneryBoxRoundTheLevel) {
    ASSERT_NO_FATAL_FAILURE(Enter("level"));
    auto* speaker = Entry<CLoudSpeaker>(demo::kLoudSpeakerEntry);
    auto* box = Entry<IRVActor>(demo::kOrnamentalEntry);
    auto* camera = Entry<C1SplineCam>(demo::kLevelCameraEntry);
    ASSERT_TRUE(speaker && box && camera) << level.traces.Text();
    float lastTrackTime = GameEngine::Actors()->GetTrackTime();
    for (int step = 0; step < 4; ++step) {
        Frames(25);
        const float trackTime = GameEngine::Actors()->GetTrackTime();
        EXPECT_GT(trackTime, lastTrackTime) << step;
        lastTrackTime = trackTime;
        // The box and the loudspeaker on the circle, the camera on it too, a little behind the box.
        EXPECT_NEAR(std::hypot(speaker->GetTransform()->position.x, speaker->GetTransform()->position.y),
                    demo::kLevelRadius, 20.0f)
            << step;
        const Vector3& at = box->GetTransform()->position;
        const Vector3& eye = camera->GetTransform()->position;
        EXPECT_NEAR(std::hypot(at.x, at.y), demo::kLevelRadius, 20.0f) << step;
        EXPECT_NEAR(std::hypot(eye.x, eye.y), demo::kLevelRadius, 40.0f) << step;
        const float behind = std::hypot(at.x - eye.x, at.y - eye.y);
        // The chord of a tenth of the circle.
        EXPECT_NEAR(behind, 2.0f * demo::kLevelRadius * std::sin(3.14159265f * -demo::kLevelCameraOffset),
                    30.0f)
            << step;
        // The box ahead of the camera fills the centre of the screen; the sky above shows nothing, the ground
        // fills the bottom.
        EXPECT_NE(Screen(320, 240), 0) << step;
        EXPECT_EQ(Screen(4, 4), 0) << step;
        EXPECT_EQ(Screen(635, 4), 0) << step;
        EXPECT_NE(Screen(4, 475), 0) << step;
        EXPECT_NE(Screen(635, 475), 0) << step;
    }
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

TEST_F(DemoLevelTest, WithoutAStartTheGameEntersTheVisualsAlone) {
    ASSERT_NO_FATAL_FAILURE(Enter(""));
    EXPECT_NE(Entry<CResourceObject>(demo::kCharacterEntry), nullptr);
    EXPECT_EQ(Entry<CResourceObject>(demo::kLoudSpeakerEntry), nullptr);
}

TEST_F(DemoLevelTest, AStartThatNamesNoSceneIsRefused) {
    EXPECT_THROW(demo::DemoGameArchive(level.scene, "title"), std::runtime_error);
}

} // namespace
