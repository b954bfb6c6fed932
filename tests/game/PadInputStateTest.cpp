// The player's pad reader against camera bases, and the heading controller that follows its direction.
#include "game/world/player/PadInputState.h"
#include "game/world/player/HeadingController.h"

#include "tests/game/PadDevices.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

// Row-major bases whose columns are right, forward, up.
constexpr std::array<float, 9> kIdentityBasis{1, 0, 0, 0, 1, 0, 0, 0, 1};
// Forward along +x, right along -y.
constexpr std::array<float, 9> kQuarterTurnBasis{0, 1, 0, -1, 0, 0, 0, 0, 1};

TEST(PadInputStateTest, StickAndDpadGiveACameraRelativeDirectionAndHeading) {
    // Yaw is counted in turns from forward, growing to the right. Up and right together give
    // (127/128, 1), whose angle is about 0.1244 of a turn, a little under an eighth because right
    // falls short of 1.
    const float kUpRightYaw = std::atan2(127.0f / 128.0f, 1.0f) / kTurnsToRadians;
    struct Case {
        const char* name;
        uint32_t buttons;
        std::array<uint8_t, 2> stick;
        const std::array<float, 9>* basis;
        float x, y, magnitude;
        float yaw;
    };
    // An axis is its distance from 128 divided by 128: 255 gives 127/128, 0 gives a full 1, and
    // 192 on the vertical axis gives -0.5, since down counts as back. The d-pad replaces the stick
    // with the end values 0 and 255. Up and right together would be about 1.41 long, but the
    // magnitude stops at 1 while the direction keeps its length.
    const Case cases[] = {
        {"centre", 0, {128, 128}, &kIdentityBasis, 0.0f, 0.0f, 0.0f, 0.0f},
        {"stick forward", 0, {128, 0}, &kIdentityBasis, 0.0f, 1.0f, 1.0f, 0.0f},
        {"stick right", 0, {255, 128}, &kIdentityBasis, 127.0f / 128.0f, 0.0f, 127.0f / 128.0f, 0.25f},
        {"stick back, half", 0, {128, 192}, &kIdentityBasis, 0.0f, -0.5f, 0.5f, 0.5f},
        {"d-pad up and right",
         kPadUp | kPadRight,
         {0, 255},
         &kIdentityBasis,
         127.0f / 128.0f,
         1.0f,
         1.0f,
         kUpRightYaw},
        {"d-pad left beats the stick", kPadLeft, {255, 0}, &kIdentityBasis, -1.0f, 0.0f, 1.0f, -0.25f},
        {"d-pad down", kPadDown, {128, 128}, &kIdentityBasis, 0.0f, -127.0f / 128.0f, 127.0f / 128.0f, 0.5f},
        {"forward, camera along +x", 0, {128, 0}, &kQuarterTurnBasis, 1.0f, 0.0f, 1.0f, 0.25f},
        {"right, camera along +x",
         0,
         {255, 128},
         &kQuarterTurnBasis,
         0.0f,
         -127.0f / 128.0f,
         127.0f / 128.0f,
         0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedControllerEngine pad;
        PadInputState input(&pad);
        input.SetCameraBasis(c.basis->data());
        pad.buttons = c.buttons;
        pad.analog[0] = c.stick[0];
        pad.analog[1] = c.stick[1];
        // The pad is set up before this call, and the direction, magnitude and idle state are read
        // after it.
        input.Update();
        Vector2 direction{};
        input.GetDirection(direction);
        EXPECT_FLOAT_EQ(direction.x, c.x);
        EXPECT_FLOAT_EQ(direction.y, c.y);
        EXPECT_FLOAT_EQ(input.GetMagnitude(), c.magnitude);
        EXPECT_EQ(input.IsStickIdle(), c.magnitude == 0.0f ? 1 : 0);

        CHeadingController heading;
        const float d[2] = {direction.x, direction.y};
        heading.SetTargetDirection(d);
        // The target is not wrapped, so left is -0.25 and not 0.75. In the centred case the
        // direction is too short to turn to, and the new controller's yaw of 0 stays.
        EXPECT_NEAR(heading.GetTargetYaw(), c.yaw, 1e-6f);
    }
}

TEST(PadInputStateTest, FaceButtonsReportTheirEdgeForOneUpdate) {
    ScriptedControllerEngine pad;
    pad.buttons = kPadSquare;
    PadInputState input(&pad);
    input.Update();
    // Held since before the reader was made: no edge.
    EXPECT_EQ(input.JustPressed8000(), 0);
    // Square stays down from before, so it must give no edge although two other buttons change in
    // the same update.
    pad.buttons = kPadSquare | kPadCross | kPadCircle;
    input.Update();
    EXPECT_EQ(input.JustPressed4000(), 1);
    EXPECT_EQ(input.JustPressed2000(), 1);
    EXPECT_EQ(input.JustPressed1000(), 0);
    EXPECT_EQ(input.JustPressed8000(), 0);
    // The buttons are unchanged, and this second update alone must clear the edges.
    input.Update();
    EXPECT_EQ(input.JustPressed4000(), 0);
    EXPECT_EQ(input.JustPressed2000(), 0);
    pad.buttons = kPadTriangle;
    input.Update();
    EXPECT_EQ(input.JustPressed1000(), 1);
    EXPECT_EQ(input.GetController(), &pad);
}

// A reader made without a controller must get through Update and report a centred stick and no
// pressed button.
TEST(PadInputStateTest, WithoutAControllerThePadIsIdle) {
    PadInputState input;
    input.Update();
    EXPECT_EQ(input.IsStickIdle(), 1);
    EXPECT_EQ(input.JustPressed4000(), 0);
}

TEST(HeadingControllerTest, StepsTheShorterWayAtItsRateAndWraps) {
    struct Case {
        const char* name;
        float from, target;
        int32_t ticks;
        float rate;
        float expected;
    };
    // One step covers rate times ticks at most, so 0.1 over 2 ticks moves 0.2. From 0.95 to 0.05
    // the short way is 0.1 forward: a step of 0.06 reaches 1.01 and wraps to 0.01. At exactly half
    // a turn both ways are equal and backward is taken, so 0.0 less 0.1 becomes 0.9.
    const Case cases[] = {
        {"reaches a near target", 0.1f, 0.2f, 1, 0.15f, 0.2f},
        {"turns forward at the rate", 0.0f, 0.4f, 2, 0.1f, 0.2f},
        {"turns backward", 0.4f, 0.1f, 1, 0.1f, 0.3f},
        {"forward toward one", 0.95f, 0.05f, 1, 0.04f, 0.99f},
        {"forward through one, wrapped", 0.95f, 0.05f, 1, 0.06f, 0.01f},
        {"backward through zero", 0.05f, 0.95f, 1, 0.06f, 0.99f},
        {"half a turn back is folded backward", 0.5f, 0.0f, 1, 0.1f, 0.4f},
        {"half a turn ahead is folded backward", 0.0f, 0.5f, 1, 0.1f, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHeadingController heading;
        heading.SetYaw(c.from);
        heading.SetTurnRate(c.rate);
        // The sine and cosine undo the arctangent that finds the target yaw. A target of 0.95
        // comes back as -0.05, so the step has to treat the two as the same heading.
        const float direction[2] = {std::sin(c.target * kTurnsToRadians),
                                    std::cos(c.target * kTurnsToRadians)};
        heading.SetTargetDirection(direction);
        heading.Step(c.ticks);
        EXPECT_NEAR(heading.GetYaw(), c.expected, 1e-5f);
        // The rotation faces the yaw: the character's -y axis points along (sin, cos) of the yaw.
        const Matrix33& r = *heading.GetRotation();
        const float yaw = heading.GetYaw() * kTurnsToRadians;
        EXPECT_NEAR(-r.m[1], std::sin(yaw), 1e-5f);
        EXPECT_NEAR(-r.m[4], std::cos(yaw), 1e-5f);
        // The rotation turns by 0.5 - yaw, which is what YawFromMatrix reads back.
        const float turned = 0.5f - heading.GetYaw();
        // The matrix yaw is brought into the range from 0 to 1: a heading of 0.9 gives 0.5 - 0.9 =
        // -0.4, which is read back as 0.6.
        EXPECT_NEAR(YawFromMatrix(r), turned < 0.0f ? turned + 1.0f : turned, 1e-5f);
    }
}

TEST(HeadingControllerTest, AShortDirectionKeepsTheCurrentYaw) {
    CHeadingController heading;
    heading.SetYaw(0.3f);
    // This direction is about 0.007 long and points an eighth of a turn to the right. Followed by
    // its angle, it would set the target to 0.125, so an unchanged 0.3 shows that it was ignored.
    const float tiny[2] = {0.005f, 0.005f};
    heading.SetTargetDirection(tiny);
    EXPECT_EQ(heading.GetTargetYaw(), 0.3f);
    heading.Step(10);
    EXPECT_EQ(heading.GetYaw(), 0.3f);
}

TEST(HeadingControllerTest, YawFromMatrixCoversEveryQuadrant) {
    // The yaws fall in all four quarters of the turn, with 0.0 and 0.99 on either side of the
    // wrap, where an angle read with the wrong sign or left negative would show.
    for (const float yaw : {0.0f, 0.1f, 0.3f, 0.45f, 0.6f, 0.8f, 0.99f}) {
        SCOPED_TRACE(yaw);
        Matrix33 rotation{};
        rotation.SetRotationYXZ(0.0f, 0.0f, yaw);
        EXPECT_NEAR(YawFromMatrix(rotation), yaw, 1e-5f);
    }
}

} // namespace
