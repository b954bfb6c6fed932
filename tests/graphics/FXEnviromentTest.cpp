/*
 * Drives the particle pool of a CFXEnviroment through adding, stepping and drawing, and checks its
 * state after each stage. LoadEnviroment loads an environment with a chosen pool, forces, clock
 * and initial activity, and keeps the sprite that Spawn gives to new particles. Time comes from
 * the fixture's clocks, so a test sets delta before it calls Update or sends UpdateMessage. Direct
 * calls to Update and Draw are used for the arithmetic, and messages for the switching by scenes.
 */
#include "tests/graphics/EffectsFixture.h"

#include "graphics/system3d/3DSystem.h"

#include "core/scope/ScopeMessages.h"
#include "platform/TraceSink.h"

#include <gmock/gmock.h>

using namespace visuals_test;

namespace {

class FXEnviromentTest : public EffectsFixture {
protected:
    // The environment is the record after the two from Image(), hence entry 2. Load must come
    // before Spawn, which copies the sprite pointer set here.
    CFXEnviroment* LoadEnviroment(const archive::EnviromentData& data) {
        archive::ScopeImageBuilder image = Image();
        image.AddRecord(FXEnviromentTypeId, archive::EnviromentRecord(data));
        ResourceList& list = Load(image);
        sprite = Entry<CPSXSprite>(list, kSprite);
        return Entry<CFXEnviroment>(list, 2);
    }

    // The position projects to the screen centre, and blue lies above 255 on purpose so that
    // drawing has to clamp it. Fields not set stay zero: no motion, spin, change or frame rate.
    ParticleSpawn Spawn(float lifetime) const {
        ParticleSpawn spawn{};
        spawn.sprite = sprite;
        spawn.lifetime = lifetime;
        spawn.position = {0.0f, 0.0f, 1000.0f};
        spawn.size = 100.0f;
        spawn.red = 10.0f;
        spawn.green = 20.0f;
        spawn.blue = 300.0f;
        return spawn;
    }

    CPSXSprite* sprite = nullptr;
};

} // namespace

TEST_F(FXEnviromentTest, GravityPullsAndDragSlowsOnlyMovingParticles) {
    CFXEnviroment* environment = LoadEnviroment({4, -2.0f, 100.0f, false, 1});
    ASSERT_NE(environment, nullptr);
    ParticleSpawn resting = Spawn(5.0f);
    resting.position = {0, 0, 0};
    ParticleSpawn moving = resting;
    moving.velocity = {10.0f, 0.0f, 0.0f};
    ASSERT_EQ(environment->AddParticle(resting), 1);
    ASSERT_EQ(environment->AddParticle(moving), 1);
    // A step of one second makes the rates and the changes equal.
    gameClock.delta = 1.0;
    EXPECT_EQ(environment->Update(), 2);

    const ParticleSpawn& a = environment->GetLiveParticle(0).state;
    // Exactly -100 means no drag was taken from the speed that gravity had just added: the
    // particle was at rest when the step began.
    EXPECT_FLOAT_EQ(a.velocity.z, -100.0f);
    EXPECT_FLOAT_EQ(a.velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(a.position.z, -100.0f);
    const ParticleSpawn& b = environment->GetLiveParticle(1).state;
    // 10 - 2 = 8, and the position moves by the new speed, not by the old 10.
    EXPECT_FLOAT_EQ(b.velocity.x, 8.0f);
    EXPECT_FLOAT_EQ(b.position.x, 8.0f);
    EXPECT_FLOAT_EQ(a.lifetime, 4.0f);
}

TEST_F(FXEnviromentTest, ExpiredParticlesLeaveAndTheSwappedOneIsStillMoved) {
    CFXEnviroment* environment = LoadEnviroment({3, 0.0f, 0.0f, false, 1});
    ASSERT_NE(environment, nullptr);
    ParticleSpawn spinning = Spawn(2.0f);
    spinning.spin = 0.5f;
    spinning.sizeChange = -10.0f;
    spinning.redChange = 5.0f;
    EXPECT_EQ(environment->AddParticle(Spawn(0.5f)), 1);
    EXPECT_EQ(environment->AddParticle(Spawn(0.5f)), 1);
    EXPECT_EQ(environment->AddParticle(spinning), 1);
    EXPECT_EQ(environment->AddParticle(Spawn(1.0f)), 0); // full
    gameClock.delta = 1.0;
    // Removing a particle moves the last one into its slot, so that slot has to be looked at again
    // before going on. The survivor, added last, must be stepped exactly once: lifetime 2 - 1,
    // size 100 - 10, red 10 + 5.
    EXPECT_EQ(environment->Update(), 1);
    const ParticleSpawn& left = environment->GetLiveParticle(0).state;
    EXPECT_FLOAT_EQ(left.lifetime, 1.0f);
    EXPECT_FLOAT_EQ(left.angle, 0.5f);
    EXPECT_FLOAT_EQ(left.size, 90.0f);
    EXPECT_FLOAT_EQ(left.red, 15.0f);
    EXPECT_EQ(environment->AddParticle(Spawn(1.0f)), 1); // freed slots are reused
}

TEST_F(FXEnviromentTest, NoStepWithoutTime) {
    CFXEnviroment* environment = LoadEnviroment({1, 0.0f, 100.0f, false, 1});
    ASSERT_NE(environment, nullptr);
    environment->AddParticle(Spawn(0.5f));
    for (double delta : {0.0, -1.0}) {
        gameClock.delta = delta;
        // Update still returns the live count when the clock stands still or runs backwards; a
        // negative step must not lengthen a lifetime.
        EXPECT_EQ(environment->Update(), 1);
        EXPECT_EQ(environment->GetLiveParticle(0).state.lifetime, 0.5f);
    }
}

TEST_F(FXEnviromentTest, FrameIndexFollowsTheFrameRate) {
    CFXEnviroment* environment = LoadEnviroment({1, 0.0f, 0.0f, false, 1});
    ASSERT_NE(environment, nullptr);
    ParticleSpawn spawn = Spawn(10.0f);
    spawn.frameRate = 4.0f;
    environment->AddParticle(spawn);
    gameClock.delta = 0.5;
    environment->Update();
    // 4 frames a second x 0.5 s = frame 2. After 1.5 s the product is 6, past the sprite's last
    // index of 3.
    EXPECT_EQ(environment->GetLiveParticle(0).state.frame, 2);
    environment->Update();
    environment->Update();
    EXPECT_EQ(environment->GetLiveParticle(0).state.frame, 3); // held on the last frame
}

TEST_F(FXEnviromentTest, ScenesSwitchItAndItsClockIsChosenByTheRecord) {
    CFXEnviroment* environment = LoadEnviroment({2, 0.0f, 0.0f, true, 0});
    ASSERT_NE(environment, nullptr);
    EXPECT_EQ(environment->GetClock(), &menuClock);
    environment->AddParticle(Spawn(0.5f));
    // One second would end the 0.5 s particle, so its survival proves that the inactive
    // environment ignored the update.
    menuClock.delta = 1.0;
    environment->Receive(nullptr, UpdateMessage, 0, 0);
    environment->Receive(nullptr, DrawMessage, 0, 0);
    EXPECT_EQ(environment->GetLiveCount(), 1);
    EXPECT_TRUE(frame->quads.empty());

    environment->Receive(nullptr, SceneActiveMessage, 0, 0);
    // Drawn before the update, because the update now removes the particle.
    environment->Receive(nullptr, DrawMessage, 0, 0);
    EXPECT_EQ(frame->quads.size(), 1u);
    environment->Receive(nullptr, UpdateMessage, 0, 0);
    EXPECT_EQ(environment->GetLiveCount(), 0);

    environment->Receive(nullptr, SceneReleasedMessage, 0, 0);
    EXPECT_EQ(environment->IsActive(), 0);
}

TEST_F(FXEnviromentTest, DrawSubmitsOneQuadPerVisibleParticle) {
    CFXEnviroment* environment = LoadEnviroment({6, 0.0f, 0.0f, false, 1});
    ASSERT_NE(environment, nullptr);
    // Only this one passes. The others each break a single condition: depth below near 30, depth
    // above far 50000, a frame index past 3, no sprite, or no lifetime left.
    ParticleSpawn seen = Spawn(1.0f);
    seen.frame = 2;
    ParticleSpawn behind = seen;
    behind.position.z = -10.0f;
    ParticleSpawn beyond = seen;
    beyond.position.z = 60000.0f;
    ParticleSpawn noFrame = seen;
    noFrame.frame = 4;
    ParticleSpawn noSprite = seen;
    noSprite.sprite = nullptr;
    ParticleSpawn expired = seen;
    expired.lifetime = 0.0f;
    for (const ParticleSpawn& spawn : {behind, seen, beyond, noFrame, noSprite, expired}) {
        ASSERT_EQ(environment->AddParticle(spawn), 1);
    }
    // The result counts the skipped particles too, so it says nothing about how many quads were
    // made.
    EXPECT_EQ(environment->Draw(engine->GetDisplay(), &engine->Get3DSystem()), 6);

    ASSERT_EQ(frame->heap.size(), 1u);
    EXPECT_EQ(frame->heap[0].size(), 6u); // the whole pool is reserved
    ASSERT_EQ(frame->quads.size(), 1u);
    const BillboardQuad& quad = frame->quads[0];
    // Half size: 480 x 100 / 256 x 160 / 1000 = 30 pixels.
    const float corners[4][2] = {{290, 240}, {320, 270}, {320, 210}, {350, 240}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(quad.corners[i].x, corners[i][0], 1e-3f);
        EXPECT_NEAR(quad.corners[i].y, corners[i][1], 1e-3f);
        EXPECT_EQ(quad.corners[i].red, 10);
        EXPECT_EQ(quad.corners[i].green, 20);
        EXPECT_EQ(quad.corners[i].blue, 255); // clamped
    }
    EXPECT_FLOAT_EQ(quad.depth, 1000.0f);
    EXPECT_EQ(quad.textureId, 502);
    EXPECT_EQ(quad.blend, 1);
}

TEST_F(FXEnviromentTest, EmptyPoolDrawsNothing) {
    CFXEnviroment* environment = LoadEnviroment({0, 0.0f, 0.0f, false, 1});
    ASSERT_NE(environment, nullptr);
    EXPECT_EQ(environment->AddParticle(Spawn(1.0f)), 0);
    EXPECT_EQ(environment->Draw(engine->GetDisplay(), &engine->Get3DSystem()), 0);
    // With no pool no frame memory is reserved either.
    EXPECT_TRUE(frame->heap.empty());
}

TEST_F(FXEnviromentTest, PoolOutsideTheRecordIsRefused) {
    archive::RecordBuilder record = archive::EnviromentRecord({2, 0.0f, 0.0f, false, 1});
    // The upper 16 bits now claim 60000 particles, although the record was built with room for 2.
    record.SetU32(4, 44 | 60000u << 16); // a pool larger than the image
    archive::ScopeImageBuilder image = Image();
    image.AddRecord(FXEnviromentTypeId, record);
    // Has to exist before Load, which writes the message. The entry keeps its slot but no object
    // is constructed in it.
    platform::TraceCapture trace;
    EXPECT_FALSE(Load(image).GetSlot(2)->IsConstructed());
    EXPECT_THAT(trace.Text(), ::testing::HasSubstr("entry 2: environment particle pool outside"));
}
