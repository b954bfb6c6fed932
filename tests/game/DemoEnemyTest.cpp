// End to end: an enemy of the demo level waits at its post, walks toward the player when it comes near,
// never further than its leash, stands and shoots at it when it is nearer still, hurting it, and falls to
// the player's gun.
#include "game/front/panel/ScorePanel.h"
#include "game/world/behaviour/StateActorBehavior.h"
#include "game/world/player/MainActor.h"
#include "game/world/player/MainActorGun.h"
#include "game/world/projectile/ProjectileSystem.h"
#include "game/world/stateactor/StateActor.h"
#include "tests/game/DemoKeys.h"
#include "tests/game/SoftDemoLevel.h"
#include "tools/demo/DemoEnemies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

class DemoEnemyTest : public ::testing::Test, public SoftDemoLevel {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(level.Enter("level"));
        player = level.Entry<CMainActor>(demo::kPlayerEntry);
        panel = level.Entry<CScorePanel>(demo::kScorePanelEntry);
        enemy = level.Entry<CStateActor>(demo::kEnemyEntry(0));
        ASSERT_TRUE(player && panel && enemy) << level.traces.Text();
        level.Frames(10);
    }
    IRVStateActorBehavior* State(demo::EnemyState state) {
        return level.Entry<IRVStateActorBehavior>(demo::kEnemyStateEntry(0, state));
    }
    const Vector3& EnemyAt() { return enemy->GetTransform()->position; }
    // Puts the player distance before the enemy, facing it.
    void PlayerBeforeEnemy(float distance) {
        Vector3 facing;
        player->GetTransform()->rotation.GetColumn(facing, 1);
        Vector3& at = player->GetPosition();
        at.x = EnemyAt().x + facing.x * distance;
        at.y = EnemyAt().y + facing.y * distance;
    }
    // Runs frames until done answers true, at most limit of them; false when it never did.
    bool FramesUntil(int limit, const std::function<bool()>& done) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) {
                return true;
            }
            level.Frames(1);
        }
        return done();
    }

    CMainActor* player = nullptr;
    CScorePanel* panel = nullptr;
    CStateActor* enemy = nullptr;
};

TEST_F(DemoEnemyTest, TracksShootsAndHurtsThePlayerAndDiesFromItsGun) {
    // Far from the player it waits at its post.
    EXPECT_EQ(enemy->GetBehaviour(), State(demo::kEnemyWaitState));
    EXPECT_EQ(enemy->GetHealth(), demo::kEnemyHealth);
    EXPECT_FLOAT_EQ(EnemyAt().x, demo::kEnemies[0].x);
    EXPECT_FLOAT_EQ(EnemyAt().y, demo::kEnemies[0].y);

    // Near: it walks toward the player, up to its leash.
    PlayerBeforeEnemy(0.8f * demo::kEnemyWakeDistance);
    ASSERT_TRUE(FramesUntil(20, [&] { return enemy->GetBehaviour() == State(demo::kEnemyChaseState); }));
    const Vector3 player0 = player->GetPosition();
    const float before = std::hypot(player0.x - EnemyAt().x, player0.y - EnemyAt().y);
    level.Frames(75);
    EXPECT_EQ(enemy->GetBehaviour(), State(demo::kEnemyChaseState));
    EXPECT_LT(std::hypot(player0.x - EnemyAt().x, player0.y - EnemyAt().y), before - 100.0f);
    EXPECT_LE(std::fabs(EnemyAt().x - demo::kEnemies[0].x), demo::kEnemyLeash + 1.0f);
    EXPECT_LE(std::fabs(EnemyAt().y - demo::kEnemies[0].y), demo::kEnemyLeash + 1.0f);

    // Nearer still it stands and shoots: a shot flies and hurts the player.
    PlayerBeforeEnemy(0.6f * demo::kEnemyShootDistance);
    ASSERT_TRUE(FramesUntil(20, [&] { return enemy->GetBehaviour() == State(demo::kEnemyShootState); }));
    const Vector3 post = EnemyAt();
    const int32_t health = panel->GetHealth();
    CProjectileSystem* projectiles = GameEngine::Projectiles();
    ASSERT_TRUE(projectiles);
    EXPECT_TRUE(FramesUntil(100, [&] { return projectiles->GetActiveCount() > 0; }));
    EXPECT_TRUE(FramesUntil(100, [&] { return panel->GetHealth() < health; }));
    EXPECT_EQ(panel->GetHealth(), health - 1);
    EXPECT_FLOAT_EQ(EnemyAt().x, post.x) << "it shoots standing";

    // The player's gun aims at it by itself; two hits kill it for good.
    ASSERT_LE(GameEngine::Actors()->GetTrackTime(), CMainActorGun::kLatestTrackTime);
    EXPECT_TRUE(FramesUntil(400, [&] {
        level.Tap(kKeyCircle);
        return enemy->GetHealth() <= 0;
    })) << enemy->GetHealth();
    EXPECT_EQ(enemy->GetBehaviour(), State(demo::kEnemyDeadState));
    EXPECT_GE(GameEngine::Actors()->GetKilledCount(), 1u);
    const int32_t after = panel->GetHealth();
    // Longer than two of its shooting clips.
    level.Frames(static_cast<int>(2.5f * demo::kEnemyShotSeconds * 1000.0f / GameEngine::kFrameMilliseconds));
    EXPECT_EQ(enemy->GetBehaviour(), State(demo::kEnemyDeadState));
    EXPECT_EQ(panel->GetHealth(), after) << "a dead enemy shoots no more";
}

} // namespace
