// End to end: the demo's box drawn by the stage, not turned (phase 0), read back in each frame size.
#include "tests/graphics/DemoFixture.h"

using namespace demo_test;

namespace {

// The box 600 units ahead of the camera.
class DemoSceneTest : public DemoFixture {
protected:
    DemoSceneTest() { stage.script.visuals = {{demo::kMeshEntry, At(600.0f, 0.0f, 0.0f)}}; }
};

TEST_P(DemoSceneTest, TheBoxIsWhereTheCameraSeesItTextured) {
    ASSERT_NO_FATAL_FAILURE(Run(40));

    // The front face, 480 units away, 120 units half size, with a field of view of 0.2 turns: a square of
    // half size 0.25 cot(36 degrees) 320 = 110 pixels about the centre of the 640 x 480 screen.
    int first = 0, second = 0;
    for (int32_t y = 0; y < 480; y += 2) {
        for (int32_t x = 0; x < 640; x += 2) {
            const uint16_t pixel = Screen(x, y);
            const bool inside = x > 214 && x < 426 && y > 134 && y < 346;
            const bool outside = x < 205 || x > 435 || y < 125 || y > 355;
            if (outside) {
                ASSERT_EQ(pixel, 0) << x << ", " << y;
            } else if (inside) {
                ASSERT_NE(pixel, 0) << x << ", " << y;
                // The checker of texture 1, (232, 184, 48) and (40, 56, 120): red and blue levels 29 and 6,
                // or 5 and 15, within the dither.
                const int red = pixel >> 11, blue = pixel & 31;
                const bool yellow = red > blue;
                ASSERT_NEAR(red, yellow ? 29 : 5, 2) << x << ", " << y;
                ASSERT_NEAR(blue, yellow ? 6 : 15, 2) << x << ", " << y;
                ++(yellow ? first : second);
            }
        }
    }
    EXPECT_GT(first, 2000);
    EXPECT_GT(second, 2000);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DemoSceneTest,
                         ::testing::Values(SoftFrameSize::Size320x240, SoftFrameSize::Size640x240,
                                           SoftFrameSize::Size640x480));

} // namespace
