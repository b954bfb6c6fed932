// End to end: the demo player's gun, fired with the keyboard's circle key, sends a shot ahead of the player
// through the projectile system and shows its magazine.
#include "tools/demo/DemoGun.h"
#include "game/world/player/MainActor.h"
#include "game/world/player/MainActorGun.h"
#include "game/world/projectile/ProjectileSystem.h"
#include "tests/game/DemoKeys.h"
#include "tests/game/SoftDemoLevel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(DemoGunTest, CircleShootsAheadOfThePlayerAndSpendsAShot) {
    SoftDemoLevel demo;
    DemoLevelEngine& level = demo.level;
    ASSERT_NO_FATAL_FAILURE(level.Enter("level"));
    auto* player = level.Entry<CMainActor>(demo::kPlayerEntry);
    auto* gun = level.Entry<CMainActorGun>(demo::kGunEntry);
    ASSERT_TRUE(player && gun) << level.traces.Text();
    level.Frames(10);
    EXPECT_EQ(gun->GetShotsLeft(), CMainActorGun::kMagazineSize);
    CProjectileSystem* projectiles = GameEngine::Projectiles();
    ASSERT_TRUE(projectiles);
    EXPECT_EQ(projectiles->GetActiveCount(), 0);

    // The gun fires only up to track time 0.827: the level starts just before the track's end, so the player
    // first walks on round the circle.
    EXPECT_GT(GameEngine::Actors()->GetTrackTime(), CMainActorGun::kLatestTrackTime);
    level.keyboard.Press(kKeyCircle);
    level.Frames(1);
    level.keyboard.Release(kKeyCircle);
    EXPECT_EQ(gun->GetShotsLeft(), CMainActorGun::kMagazineSize);
    level.keyboard.Press(kKeyUp);
    for (int frame = 0; frame < 200 && GameEngine::Actors()->GetTrackTime() > 0.5f; ++frame) {
        level.Frames(1);
    }
    level.keyboard.Release(kKeyUp);
    level.Frames(20);
    ASSERT_LT(GameEngine::Actors()->GetTrackTime(), 0.5f);

    level.keyboard.Press(kKeyCircle);
    level.Frames(1);
    level.keyboard.Release(kKeyCircle);
    EXPECT_EQ(gun->GetShotsLeft(), CMainActorGun::kMagazineSize - 1.0f);
    ASSERT_EQ(projectiles->GetActiveCount(), 1);
    // The shot flies away from the player along its facing, the way the player looks.
    const Vector3 start = player->GetPosition();
    level.Frames(5);
    const Vector3& shot = projectiles->GetPosition(0);
    Vector3 forward;
    player->GetTransform()->rotation.GetColumn(forward, 1);
    const float along = -(forward.x * (shot.x - start.x) + forward.y * (shot.y - start.y));
    EXPECT_GT(along, 50.0f);
    EXPECT_LT(std::fabs(forward.y * (shot.x - start.x) - forward.x * (shot.y - start.y)), 0.2f * along);
}

} // namespace
