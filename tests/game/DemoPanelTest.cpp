// End to end: the score panel of the demo level, built by the game factory, runs with the scene: the scope
// manager starts it and the actor manager draws it on the game clock.
#include "game/front/panel/ScorePanel.h"
#include "tests/game/SoftDemoLevel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(DemoPanelTest, TheScorePanelSlidesInTimesTheLevelAndShowsItsGauge) {
    SoftDemoLevel demo;
    DemoLevelEngine& level = demo.level;
    ASSERT_NO_FATAL_FAILURE(level.Enter("level"));
    auto* panel = level.Entry<CScorePanel>(demo::kScorePanelEntry);
    ASSERT_TRUE(panel) << level.traces.Text();
    EXPECT_EQ(panel->GetLives(), 11) << "the demo plays at difficulty 0";
    EXPECT_EQ(panel->GetHealth(), 6);
    const float start = panel->GetPlayTime();
    // 50 frames of 20 ms on the game clock.
    level.Frames(50);
    EXPECT_EQ(panel->GetSlideOffset(), 0.0f);
    EXPECT_NEAR(panel->GetPlayTime() - start, 1.0f, 1e-3f);

    // The health gauge in the bottom left corner is on the screen while the panel runs, and goes with it.
    auto gauge = [&demo] {
        std::vector<uint16_t> pixels;
        for (int32_t y = 406; y < 428; ++y) {
            for (int32_t x = 28; x < 88; ++x) {
                pixels.push_back(ScreenPixel(*demo.display, x, y));
            }
        }
        return pixels;
    };
    const std::vector<uint16_t> shown = gauge();
    panel->Receive(nullptr, SceneReleasedMessage, 0, 0);
    level.Frames(1);
    EXPECT_NE(gauge(), shown);
    panel->Receive(nullptr, SceneActiveMessage, 0, 0);
    level.Frames(1);
    EXPECT_EQ(gauge(), shown);
}

} // namespace
