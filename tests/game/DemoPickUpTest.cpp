// End to end: the demo player walks into the pick-ups ahead of it, and each adds its score, health or life
// to the score panel.
#include "game/front/panel/ScorePanel.h"
#include "game/world/player/MainActor.h"
#include "game/world/powerup/PowerUp.h"
#include "tests/game/DemoKeys.h"
#include "tests/game/SoftDemoLevel.h"
#include "tools/demo/DemoPickUps.h"

#include <gtest/gtest.h>

namespace {

TEST(DemoPickUpTest, WalkingIntoThePickUpsAddsScoreHealthAndALife) {
    SoftDemoLevel demo;
    DemoLevelEngine& level = demo.level;
    ASSERT_NO_FATAL_FAILURE(level.Enter("level"));
    auto* player = level.Entry<CMainActor>(demo::kPlayerEntry);
    auto* panel = level.Entry<CScorePanel>(demo::kScorePanelEntry);
    ASSERT_TRUE(player && panel) << level.traces.Text();
    CPowerUp* pickUps[demo::kPickUpCount] = {};
    for (uint16_t i = 0; i < demo::kPickUpCount; ++i) {
        pickUps[i] = level.Entry<CPowerUp>(demo::kPickUpEntry(i));
        ASSERT_TRUE(pickUps[i]) << i << level.traces.Text();
    }
    level.Frames(10);
    for (CPowerUp* pickUp : pickUps) {
        EXPECT_EQ(pickUp->GetState(), CPowerUp::Idle);
    }
    // A hit first, so that the health pick-up has room to show.
    DamageRecord hit;
    hit.amount = 1;
    player->Receive(nullptr, DamageMessage, reinterpret_cast<uintptr_t>(&hit), 0);
    const int32_t score = panel->GetScore();
    const int32_t health = panel->GetHealth();
    const int32_t lives = panel->GetLives();

    level.keyboard.Press(kKeyUp);
    for (int frame = 0; frame < 300 && pickUps[demo::kPickUpCount - 1]->GetState() == CPowerUp::Idle;
         ++frame) {
        level.Frames(1);
    }
    level.keyboard.Release(kKeyUp);
    for (CPowerUp* pickUp : pickUps) {
        EXPECT_NE(pickUp->GetState(), CPowerUp::Idle);
    }
    level.Frames(10);
    EXPECT_EQ(panel->GetScore(), score + demo::kPickUps[0].score);
    EXPECT_EQ(panel->GetHealth(), health + demo::kPickUps[1].health);
    EXPECT_EQ(panel->GetLives(), lives + demo::kPickUps[2].lives);
    // Collected once: walking on past them adds nothing more.
    level.keyboard.Press(kKeyUp);
    level.Frames(50);
    level.keyboard.Release(kKeyUp);
    EXPECT_EQ(panel->GetScore(), score + demo::kPickUps[0].score);
}

} // namespace
