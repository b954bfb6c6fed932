// End to end: the demo game in the engine with the software renderer and a scripted keyboard. In the level
// the path camera follows the box that rides round the level as scenery, its progress is the track time, and
// the box stays ahead of it on screen; in every scene the start key opens the pause page.
#include "tools/demo/DemoLevel.h"
#include "core/resource/Resolve.h"
#include "game/world/camera/OneSplineCam.h"
#include "game/world/scenery/Ornamental.h"
#include "game/world/sound/LoudSpeaker.h"
#include "graphics/engine/GraphicsRegistrar.h"
#include "menu/manager/MenuInterfaces.h"
#include "menu/registrar/MenuRegistrar.h"
#include "platform/display/HeadlessDisplay.h"
#include "render_soft/surface/SoftSurfaceBuilder.h"
#include "tests/game/FrontDevices.h"
#include "tests/game/GameFixture.h"
#include "tests/support/DemoSource.h"
#include "tests/support/HeadlessSoftScreen.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

class DemoLevelTest : public FrontDevicesHolder, public GameFixture {
protected:
    DemoLevelTest() {
        scene = InstallDemoSource(folder);
        DisplaySetup setup;
        setup.window = &engine.Window();
        setup.makeFrame = [this] { return MakeHeadlessSoftFrame(SoftFrameSize::Size640x480, display); };
        RegisterGraphicsLibrary(std::move(setup), &surfaces);
        RegisterHighLevelGraphicsLibrary();
        RegisterMenuLibrary();
        folder.Write("input.lan", ReadFile(std::filesystem::path(VARN5_DEMO_SOURCE) / "input.lan"));
        devices.windows = &engine.Window();
        engine.Config().devices = &devices;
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

    // The key pressed for one frame, then released for one.
    void Tap(uint8_t key) {
        devices.keyboard.Press(key);
        Frames(1);
        devices.keyboard.Release(key);
        Frames(1);
    }
    // The scene's pause page, after the scene's visuals and the extras it has.
    IMenuScreen* PauseScreen(size_t extras) {
        return ResolveAs<IMenuScreen>(
            sceneScope,
            archive::Reference{
                static_cast<uint16_t>(demo::kCharacterEntry + 1 + extras + demo::kPauseScreenEntry)}
                .Encode(),
            "DemoLevelTest");
    }
    static IRVMenuManager* Menus() { return GetInterfaceAs<IRVMenuManager>(MenuManagerId, IRVMenuManagerId); }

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
    EXPECT_EQ(Entry<CLoudSpeaker>(demo::kLoudSpeakerEntry), nullptr);
}

TEST_F(DemoLevelTest, TheStartKeyPausesAndThePausePageGoesOnToTheNextScene) {
    constexpr uint8_t kEscape = 1, kReturn = 28, kDown = 208;
    ASSERT_NO_FATAL_FAILURE(Enter(""));
    IMenuScreen* pause = PauseScreen(0);
    ASSERT_TRUE(pause) << traces.Text();
    EXPECT_FALSE(Menus()->IsOpen(pause));
    Tap(kEscape);
    EXPECT_TRUE(Menus()->IsTop(pause));
    EXPECT_EQ(GameClock()->IsRunning(), 0u);
    // "Resume" closes the page.
    Tap(kReturn);
    EXPECT_FALSE(Menus()->IsOpen(pause));
    EXPECT_EQ(GameClock()->IsRunning(), 1u);
    // Down past the sprite to "Next scene": the level follows.
    Tap(kEscape);
    Tap(kDown);
    Tap(kDown);
    Tap(kReturn);
    EXPECT_FALSE(Menus()->IsOpen(pause));
    for (int frame = 0; frame < 100 && !Traced("CSceneController: scene 1 active"); ++frame) {
        Frames(1);
    }
    sceneScope = Scopes()->GetRoot()->GetFirstChild();
    ASSERT_TRUE(sceneScope && sceneScope->GetState() == ScopeActive) << traces.Text();
    EXPECT_NE(Entry<CLoudSpeaker>(demo::kLoudSpeakerEntry), nullptr);
}

TEST_F(DemoLevelTest, AStartThatNamesNoSceneIsRefused) {
    EXPECT_THROW(demo::DemoGameArchive(scene, "title"), std::runtime_error);
}

} // namespace
