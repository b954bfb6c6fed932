/*
 * Checks that a frame is the current one from construction to destruction, and that setting the
 * view point fills the base class fields without recording a call.
 */
#include "tests/support/RecordingRenderFrame.h"

#include <gtest/gtest.h>

namespace {

TEST(RenderFrame, FramesInstallThemselvesWhileTheyLive) {
    EXPECT_EQ(GetRenderFrame(), nullptr);
    {
        RecordingRenderFrame frame;
        EXPECT_EQ(GetRenderFrame(), &frame);
    }
    EXPECT_EQ(GetRenderFrame(), nullptr);
}

TEST(RenderFrame, SetViewPointWritesTheLeadingFieldsAndIgnoresUp) {
    RecordingRenderFrame frame;
    frame.SetViewPoint({0.0f, 3.0f, -4.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 3.0f});
    RenderFrame& contract = frame;
    EXPECT_EQ(contract.viewPosition.x, 1.0f);
    EXPECT_EQ(contract.viewPosition.y, 2.0f);
    EXPECT_EQ(contract.viewPosition.z, 3.0f);
    // The direction (0, 3, -4) has length 5 and is stored normalised.
    EXPECT_FLOAT_EQ(contract.viewForward.x, 0.0f);
    EXPECT_FLOAT_EQ(contract.viewForward.y, 0.6f);
    EXPECT_FLOAT_EQ(contract.viewForward.z, -0.8f);
    EXPECT_TRUE(frame.calls.empty());
}

} // namespace
