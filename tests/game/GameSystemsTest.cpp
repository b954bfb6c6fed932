#include "FlatGround.h"
#include "PhysicBody.h"
#include "TestCharacter.h"

#include "tests/game/GameFixture.h"

namespace {

// The physic collision and projectile systems in the running engine: started by the table, scheduled by the
// actor manager while a scene is active, still behind a stopped game clock.
class GameSystemsTest : public GameFixture {
protected:
    void SetUp() override {
        StartEngine();
        groundElement.descriptor = &ground.descriptor;
        PhysicCollision()->Add(&groundElement);
        SendScene(Actors(), SceneActiveMessage);
    }
    void TearDown() override { PhysicCollision()->Remove(&groundElement); }

    FlatGround ground{-5000, -5000, 5000, 5000, 0};
    CPhysicCollDElement groundElement;
    TestCharacters characters;
};

TEST_F(GameSystemsTest, BodiesMoveEveryFrameUnlessTheGameClockStops) {
    PhysicBody body({0, 0, 0});
    PhysicCollision()->Add(&body.element);
    Frames(3);
    EXPECT_GE(body.positions, 2);
    EXPECT_FLOAT_EQ(body.current.z, 0.0f);
    const int moved = body.positions;
    GameClock()->Stop();
    Frames(3);
    EXPECT_EQ(body.positions, moved);
    PhysicCollision()->Remove(&body.element);
}

TEST_F(GameSystemsTest, ProjectileFliesLandsAndLeavesItsImpactToTheAnimationHandler) {
    CCharacter* stone = characters.Make({1.0f, 0.5f, 0.25f});
    const Vector3 from{0, 0, 0};
    const Vector3 to{300, 400, 0};
    Projectiles()->Fire(stone, &from, &to, 500, 100, 1, 1, nullptr, 1.0f);
    ASSERT_EQ(Projectiles()->GetActiveCount(), 1);
    for (int frame = 0; frame < 100 && Projectiles()->GetActiveCount() > 0; ++frame) {
        Frames(1);
    }
    EXPECT_EQ(Projectiles()->GetActiveCount(), 0);
    EXPECT_EQ(Animations()->GetBusyCount(), 1u);
}

} // namespace
