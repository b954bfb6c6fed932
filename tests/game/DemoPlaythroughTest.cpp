// End to end: the demo level played from its start to its end with the keyboard alone. Forward held from
// the start takes the player through the pick-ups, through the bridge trigger, past the enemies and over the
// segment gate onto the ground's south edge, where the boss's weak points stand; there it stops and shoots
// until the boss dies, and the boss's death ends the level: its end-of-level menu goes on to the race.
#include "core/scope/ScopeBase.h"
#include "core/scope/ScopeProxy.h"
#include "game/front/menus/EndOfLevelMenu.h"
#include "game/front/panel/ScorePanel.h"
#include "game/world/behaviour/StateActorBehavior.h"
#include "game/world/boss/ScyllaHead.h"
#include "game/world/platform/SlideOutBridge.h"
#include "game/world/player/MainActor.h"
#include "game/world/powerup/PowerUp.h"
#include "game/world/stateactor/StateActor.h"
#include "tests/game/DemoKeys.h"
#include "tests/game/SoftDemoLevel.h"
#include "tools/demo/DemoArchive.h"
#include "tools/demo/DemoBoss.h"
#include "tools/demo/DemoSegments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The player stops this far before the first weak point, and shoots once in this many frames (time for a
// shot to arrive before the gun aims again).
constexpr float kStopDistance = 600.0f;
constexpr int kFramesPerShot = 40;

// The scope id of the scene's active segment, 0 while none is.
uint16_t ActiveSegment(IRVScopeProxy* scene) {
    for (IRVScopeProxy* child = scene->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->GetState() == ScopeActive && child->GetImage()) {
            return child->GetImage()->GetScopeId();
        }
    }
    return 0;
}

TEST(DemoPlaythroughTest, ForwardThroughTheLevelThenShootingBeatsTheBoss) {
    SoftDemoLevel demo;
    DemoLevelEngine& level = demo.level;
    ASSERT_NO_FATAL_FAILURE(level.Enter("level"));
    auto* player = level.Entry<CMainActor>(demo::kPlayerEntry);
    auto* panel = level.Entry<CScorePanel>(demo::kScorePanelEntry);
    auto* bridge = level.Entry<CSlideOutBridge>(demo::kBridgeEntry);
    auto* head = level.Entry<CScyllaHead>(demo::kBossEntry);
    ASSERT_TRUE(player && panel && bridge && head) << level.traces.Text();
    CPowerUp* pickUps[demo::kPickUpCount] = {};
    for (uint16_t i = 0; i < demo::kPickUpCount; ++i) {
        pickUps[i] = level.Entry<CPowerUp>(demo::kPickUpEntry(i));
        ASSERT_TRUE(pickUps[i]) << i;
    }
    CStateActor* enemies[demo::kEnemyCount] = {};
    IRVStateActorBehavior* waiting[demo::kEnemyCount] = {};
    bool engaged[demo::kEnemyCount] = {};
    for (uint16_t i = 0; i < demo::kEnemyCount; ++i) {
        enemies[i] = level.Entry<CStateActor>(demo::kEnemyEntry(i));
        waiting[i] = level.Entry<IRVStateActorBehavior>(demo::kEnemyStateEntry(i, demo::kEnemyWaitState));
        ASSERT_TRUE(enemies[i] && waiting[i]) << i;
    }
    level.Frames(10);
    const int32_t score = panel->GetScore();
    const int32_t lives = panel->GetLives();
    EXPECT_EQ(ActiveSegment(level.sceneScope), demo::kNearSegmentScopeId);

    // Forward until the player is on the south edge, short of the first weak point.
    const Vector3& at = player->GetPosition();
    const demo::WeakPoint& first = demo::kWeakPoints[0];
    bool bridgeMoved = false;
    level.keyboard.Press(kKeyUp);
    for (int frame = 0; frame < 1000 && !(at.y < first.y + kStopDistance && at.x > first.x - kStopDistance);
         ++frame) {
        level.Frames(1);
        bridgeMoved = bridgeMoved || bridge->GetState() == CSlideOutBridge::SlidingOut;
        for (uint16_t i = 0; i < demo::kEnemyCount; ++i) {
            engaged[i] = engaged[i] || enemies[i]->GetBehaviour() != waiting[i];
        }
    }
    level.keyboard.Release(kKeyUp);
    level.Frames(25);
    ASSERT_LT(at.x, first.x) << at.x << " " << at.y;
    EXPECT_LT(std::fabs(at.y - first.y), 100.0f);
    for (CPowerUp* pickUp : pickUps) {
        EXPECT_NE(pickUp->GetState(), CPowerUp::Idle);
    }
    EXPECT_EQ(panel->GetScore(), score + demo::kPickUps[0].score);
    EXPECT_EQ(panel->GetLives(), lives + demo::kPickUps[2].lives);
    EXPECT_TRUE(bridgeMoved);
    // Each enemy came after the player as it passed.
    for (uint16_t i = 0; i < demo::kEnemyCount; ++i) {
        EXPECT_TRUE(engaged[i]) << i;
    }
    // The segment gate lay between the enemies and the boss: the far segment is in.
    EXPECT_EQ(ActiveSegment(level.sceneScope), demo::kFarSegmentScopeId);
    EXPECT_GT(panel->GetHealth(), 0);
    EXPECT_EQ(head->GetHitsRemaining(), demo::kWeakPointCount);
    // The head has seen the player come; standing in its range, the player is shot at and hurt.
    EXPECT_NE(head->GetState(), CScyllaHead::Dormant);
    const int32_t health = panel->GetHealth();
    for (int frame = 0; frame < 500 && panel->GetHealth() == health; ++frame) {
        level.Frames(1);
    }
    EXPECT_LT(panel->GetHealth(), health);

    // Circle shoots at the nearest weak point ahead; each one broken is a hit on the head.
    for (int shot = 0; shot < 4 * demo::kWeakPointCount && head->GetHitsRemaining() > 0; ++shot) {
        level.Tap(kKeyCircle);
        level.Frames(kFramesPerShot);
    }
    EXPECT_EQ(head->GetHitsRemaining(), 0);
    EXPECT_NE(head->GetState(), CScyllaHead::Watching);

    // The boss dies, and its death ends the level: the end-of-level menu counts up, cross goes on to the
    // next scene.
    auto* levelEnd = level.Entry<CEndOfLevelMenu>(demo::kLevelEndOfLevelEntry);
    ASSERT_TRUE(levelEnd) << level.traces.Text();
    for (int frame = 0; frame < 1500 && levelEnd->GetState() != CEndOfLevelMenu::Waiting; ++frame) {
        level.Frames(1);
    }
    ASSERT_EQ(levelEnd->GetState(), CEndOfLevelMenu::Waiting) << level.traces.Text();
    level.Tap(kKeyReturn);
    const std::string next = "CSceneController: scene " + std::to_string(demo::kRaceScene) + " active";
    for (int frame = 0; frame < 300 && !level.Traced(next); ++frame) {
        level.Frames(1);
    }
    EXPECT_TRUE(level.Traced(next)) << level.traces.Text();
}

} // namespace
