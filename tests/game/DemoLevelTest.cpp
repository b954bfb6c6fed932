// End to end: the demo level in the engine with the software renderer: the path camera follows the box that
// rides round the level as scenery, its progress is the track time, and the box stays ahead of it on screen.
#include "tools/demo/DemoLevel.h"
#include "core/resource/Resolve.h"
#include "game/world/camera/OneSplineCam.h"
#include "game/world/scenery/Ornamental.h"
#include "game/world/sound/LoudSpeaker.h"
#include "graphics/engine/GraphicsRegistrar.h"
#include "platform/display/HeadlessDisplay.h"
#include "render_soft/surface/SoftSurfaceBuilder.h"
#include "tests/game/GameFixture.h"
#include "tests/support/DemoSource.h"
#include "tests/support/HeadlessSoftScreen.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

class DemoLevelTest : public GameFixture {
protected:
    DemoLevelTest() {
        scene = InstallDemoSource(folder);
        DisplaySetup setup;
        setup.window = &engine.Window();
        setup.makeFrame = [this] { return MakeHeadlessSoftFrame(SoftFrameSize::Size640x480, display); };
        RegisterGraphicsLibrary(std::move(setup), &surfaces);
        RegisterHighLevelGraphicsLibrary();
        engine.Config().openDisplay = OpenGraphicsDisplay;
        engine.Config().startGame = StartGameWorld;
    }

    // Writes the demo starting on the named scene, starts the engine and lets the scene controller of the
    // root enter the start scene.
    void Enter(const std::string& start) {
        demo::DemoGameArchive(scene, start).WriteFile(folder.Path() / "Varn5.cd");
        StartEngine();
        IRVScopeProxy* root = Scopes()->GetRoot();
        ASSERT_TRUE(root);
        for (int pass = 0; pass < 100; ++pass) {
            sceneScope = root->GetFirstChild();
            if (sceneScope && sceneScope->GetState() == ScopeActive) {
                break;
            }
            Frames(1);
        }
        ASSERT_TRUE(sceneScope) << traces.Text()
                                << (engine.Window().MessageBoxes().empty()
                                        ? ""
                                        : engine.Window().MessageBoxes()[0].text);
        ASSERT_EQ(sceneScope->GetState(), ScopeActive);
    }

    template <typename T>
    T* Entry(uint16_t entry) {
        return ResolveAs<T>(sceneScope, archive::Reference{entry}.Encode(), "DemoLevelTest");
    }

    uint16_t Screen(int32_t x, int32_t y) const { return ScreenPixel(*display, x, y); }

    demo::DemoScene scene;
    testing_support::ScopedCurrentFolder current{folder.Path()};
    platform::HeadlessDisplay* display = nullptr; // owned by the graphics engine
    CSoftSurfaceBuilder surfaces;
    IRVScopeProxy* sceneScope = nullptr;
};

TEST_F(DemoLevelTest, TheCameraFollowsTheSceneryBoxRoundTheLevel) {
    ASSERT_NO_FATAL_FAILURE(Enter("level"));
    auto* speaker = Entry<CLoudSpeaker>(demo::kLoudSpeakerEntry);
    auto* box = Entry<IRVActor>(demo::kOrnamentalEntry);
    auto* camera = Entry<C1SplineCam>(demo::kLevelCameraEntry);
    ASSERT_TRUE(speaker && box && camera) << traces.Text();
    float lastTrackTime = Actors()->GetTrackTime();
    for (int step = 0; step < 4; ++step) {
        Frames(25);
        const float trackTime = Actors()->GetTrackTime();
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
        // The box ahead of the camera fills the centre of the screen; the corners show nothing.
        EXPECT_NE(Screen(320, 240), 0) << step;
        EXPECT_EQ(Screen(4, 4), 0) << step;
        EXPECT_EQ(Screen(635, 475), 0) << step;
    }
}

TEST_F(DemoLevelTest, WithoutAStartTheGameEntersTheVisualsAlone) {
    ASSERT_NO_FATAL_FAILURE(Enter(""));
    EXPECT_NE(Entry<CResourceObject>(demo::kCharacterEntry), nullptr);
    EXPECT_EQ(Entry<CResourceObject>(demo::kLoudSpeakerEntry), nullptr);
}

TEST_F(DemoLevelTest, AStartThatNamesNoSceneIsRefused) {
    EXPECT_THROW(demo::DemoGameArchive(scene, "title"), std::runtime_error);
}

} // namespace
