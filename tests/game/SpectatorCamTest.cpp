/*
 * Flies the spectator camera with messages from a pad double and checks its motion, pose and
 * registration. Button and stick messages only change the input that the camera holds; the
 * post-update message then turns the clock's ticks into sub-steps of 4 ticks and moves it. A
 * camera must be built before the input helpers are used, as they all go through the one pointer
 * that the build sets.
 */
#include "game/world/camera/SpectatorCam.h"
#include "core/component/AbsClient.h"
#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/io/DeviceControl.h"
#include "devices/input/HighLevelController.h"
#include "devices/input/PadState.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "graphics/camera/CameraVisual.h"
#include "graphics/transform/Transformation.h"
#include "tests/game/PadDevices.h"
#include "tests/game/WorldObjectStage.h"
#include "tests/support/StepTimer.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/CameraRecords.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// The values are combined by OR with the button-down and button-up messages, so the message code
// itself names the button.
enum Button : uint32_t {
    kUp = 4,
    kRight = 5,
    kDown = 6,
    kLeft = 7,
    kTriangle = 0xC,
    kCircle = 0xD,
    kCross = 0xE,
    kSquare = 0xF,
};

// Entries: 0 the start placement at the origin, 1 the camera visual.
class SpectatorCamTest : public ::testing::Test {
protected:
    SpectatorCamTest() {
        RegisterComponent(DeviceControlId, &devices, 2);
        clock.SetFrameTicks(6);
        RegisterComponent(GameTimerId, &clock, 1);
        stage.AddTransformation(archive::TransformationRecord({}), TransformationTypeId);
        stage.Add(&visual);
    }

    // The damping is the value the tests vary: with 100 the speed is carried whole into the next
    // sub-step, with 0 nothing of it is left.
    CSpectatorCam* Build(int32_t damping) {
        const archive::SpectatorCam stored{{0}, {1}, 1.0f, 1.0f, damping, false};
        camera = stage.Build<CSpectatorCam>(archive::SpectatorCamRecord(stored), 10102);
        return camera;
    }
    // The pad is passed as the sender because the camera treats button messages from others
    // differently. Buttons stay held over later frames, as no release is sent.
    void Press(std::initializer_list<Button> buttons) {
        for (Button b : buttons) {
            camera->Receive(&pad, PadButtonDownMessage | b, 0, 0);
        }
    }
    void Stick(uint32_t axis, uint8_t value) {
        // The camera gets the address of a local value, which is good only during this call.
        camera->Receive(&pad, PadAxisMessage + axis, 0, reinterpret_cast<uintptr_t>(&value));
    }
    void Frame(uint32_t ticks) {
        clock.SetFrameTicks(ticks);
        camera->Receive(nullptr, ActorPostUpdateMessage, 0, 0);
    }

    EngineResetScope reset;
    PadDeviceControl devices;
    PadController& pad = devices.controller;
    StepTimer clock;
    CCameraVisual visual{0.25f, 5000.0f};
    WorldObjectStage stage;
    CSpectatorCam* camera = nullptr;
};

TEST_F(SpectatorCamTest, RegistersWithThePadOnceForAllItsEventClasses) {
    Build(100);
    // One registration with all classes combined, not one for each class; destroying the camera
    // takes it back.
    EXPECT_EQ(pad.masks, (std::vector<uint32_t>{PadEventButtons | PadEventAxes | 0x20 | 0x40}));
    stage.Destroy(camera);
    EXPECT_TRUE(pad.masks.empty());
}

TEST_F(SpectatorCamTest, HeldButtonsTurnAndMove) {
    struct Case {
        const char* name;
        std::initializer_list<Button> held;
        uint32_t ticks;
        float pitch;
        float yaw;
        float x;
    };
    const Case cases[] = {
        {"up wins over down", {kUp, kDown}, 4, 0.0008f, 0.0f, 0.0f},
        {"right wins over left", {kLeft, kRight}, 4, 0.0f, -0.0008f, 0.0f},
        {"triangle and cross cancel", {kTriangle, kCross}, 4, 0.0f, 0.0f, 0.0f},
        {"circle slides sideways", {kCircle}, 4, 0.0f, 0.0f, 1.0f},
        {"two sub-steps at 8 ticks", {kUp}, 8, 0.0024f, 0.0f, 0.0f},
        {"at most five sub-steps", {kCircle}, 40, 0.0f, 0.0f, 15.0f},
    };
    // Speed builds up between sub-steps: up for 8 ticks gives 0.0008 + 0.0016 = 0.0024. At 40
    // ticks ten sub-steps would fit, but five run, so circle moves 1 + 2 + 3 + 4 + 5 = 15. A new
    // camera for each case starts without speed or held buttons.
    for (const Case& c : cases) {
        Build(100);
        Press(c.held);
        Frame(c.ticks);
        EXPECT_NEAR(camera->GetMotion().pitch, c.pitch, 1e-7f) << c.name;
        EXPECT_NEAR(camera->GetMotion().yaw, c.yaw, 1e-7f) << c.name;
        EXPECT_NEAR(camera->GetPose().position.x, c.x, 1e-5f) << c.name;
        stage.Destroy(camera);
    }
}

TEST_F(SpectatorCamTest, NoDampingStopsTheCameraAfterEverySubStep) {
    Build(0);
    Press({kCircle});
    Frame(8);
    // Each of the two sub-steps starts from rest and moves 1, so x is 2 and not the 1 + 2 = 3 of
    // full carry-over.
    EXPECT_NEAR(camera->GetPose().position.x, 2.0f, 1e-5f);
    EXPECT_EQ(camera->GetMotion().velocity.x, 0.0f);
}

TEST_F(SpectatorCamTest, ShortFramesKeepTheirStickInputAndTicks) {
    Build(100);
    // Full left on the stick: a yaw rate of 0.0005 turns per sub-step.
    Stick(0, 0);
    // Two ticks are too few for a sub-step, so nothing turns yet; they are kept, and the next two
    // complete the four.
    Frame(2);
    EXPECT_EQ(camera->GetMotion().yaw, 0.0f);
    Frame(2);
    EXPECT_NEAR(camera->GetMotion().yaw, 0.0005f, 1e-8f);
    // A centred stick adds nothing.
    Stick(0, 128);
    Frame(4);
    // The yaw still grows by 0.0005 because the earlier rate is carried on undamped.
    EXPECT_NEAR(camera->GetMotion().yaw, 0.001f, 1e-8f);
}

TEST_F(SpectatorCamTest, PadMessagesFromAnotherSenderRunAFrameStep) {
    Build(100);
    Press({kUp});
    // Without the pad as sender this is no release: the camera runs a step with the clock's 6
    // ticks, enough for one sub-step, and up still counts as held.
    camera->Receive(nullptr, PadButtonUpMessage | kUp, 0, 0);
    EXPECT_NEAR(camera->GetMotion().pitch, 0.0008f, 1e-7f);
}

} // namespace
