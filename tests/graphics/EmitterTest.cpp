/*
 * Runs a CEmitter against the particle pool of a CFXEnviroment and reads back the particles it
 * spawned. A test shapes an EmitterData, passes it to LoadEmitter, which builds and loads a scope
 * image holding the sprite, the environment and the emitter, and then emits or draws. Without the
 * burst flag the game clock decides how many particles are due; with it a call spawns the rate as
 * a count, so the burst tests set no clock step.
 */
#include "tests/graphics/EffectsFixture.h"

#include <cmath>

using namespace visuals_test;

namespace {

constexpr uint16_t kEnviroment = 2;
constexpr uint16_t kEmitter = 3;

class EmitterTest : public EffectsFixture {
protected:
    // Image() already fills entries 0 and 1, so the environment has to be added before the emitter
    // for them to land on entries 2 and 3, which the constants and data.target rely on. The
    // pointers go to members because ASSERT_NE needs a function returning void. A second call
    // replaces both.
    void LoadEmitter(const archive::EmitterData& data, uint16_t poolSize) {
        archive::ScopeImageBuilder image = Image();
        image.AddRecord(FXEnviromentTypeId, archive::EnviromentRecord({poolSize, 0.0f, 0.0f, false, 1}));
        image.AddRecord(EmitterTypeId, archive::EmitterRecord(data));
        ResourceList& list = Load(image);
        environment = Entry<CFXEnviroment>(list, kEnviroment);
        emitter = Entry<CEmitter>(list, kEmitter);
        ASSERT_NE(environment, nullptr);
        ASSERT_NE(emitter, nullptr);
    }

    static archive::EmitterData Data() {
        archive::EmitterData data;
        data.sprite = {kSprite};
        data.target = {kEnviroment};
        data.rate = 10;
        data.lifetimeBase = 2.0f;
        return data;
    }

    // These tests never step the environment, so nothing expires and index i is the i-th particle
    // spawned.
    const ParticleSpawn& Particle(int32_t i) const { return environment->GetLiveParticle(i).state; }

    CFXEnviroment* environment = nullptr;
    CEmitter* emitter = nullptr;
};

} // namespace

TEST_F(EmitterTest, RateSpawnsByTheClockAndKeepsTheRemainder) {
    LoadEmitter(Data(), 8);
    // At ten a second one particle is due per 0.1 s, so 0.25 s pays for two and leaves 0.05 s.
    gameClock.delta = 0.25;
    EXPECT_EQ(emitter->Emit(At(0, 0, 0), At(0, 0, 0)), 0);
    EXPECT_EQ(environment->GetLiveCount(), 2);
    EXPECT_NEAR(emitter->GetAccumulator(), 0.05f, 1e-6f);
    // 0.05 + 0.06 = 0.11 s is enough for a third particle; 0.06 s without the kept remainder would
    // spawn none.
    gameClock.delta = 0.06;
    emitter->Emit(At(0, 0, 0), At(0, 0, 0));
    EXPECT_EQ(environment->GetLiveCount(), 3);
}

TEST_F(EmitterTest, FullPoolStopsTheBurstAndReportsWhatWasLeft) {
    archive::EmitterData data = Data();
    data.burst = true;
    data.rate = 3;
    // The burst counts down and stops at the first refusal, returning how many would have followed
    // the refused particle. Pool 0 refuses the first of three and returns 2. Pool 2 refuses the
    // third and returns 0, just as a complete burst does, so only the live count tells those two
    // apart.
    const struct {
        uint16_t pool;
        int32_t result;
        int32_t live;
    } cases[] = {{0, 2, 0}, {2, 0, 2}, {3, 0, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pool);
        LoadEmitter(data, c.pool);
        EXPECT_EQ(emitter->Emit(At(0, 0, 0), At(0, 0, 0)), c.result);
        EXPECT_EQ(environment->GetLiveCount(), c.live);
    }
}

TEST_F(EmitterTest, ParticlesSpreadAlongTheSegmentAndLeaveAlongTheElevation) {
    archive::EmitterData data = Data();
    data.burst = true;
    data.rate = 2;
    data.speedBase = 5.0f;
    data.minElevation = data.maxElevation = 0.25f; // along local +x or +y, by the azimuth
    LoadEmitter(data, 4);
    ObjectTransform from = At(0, 0, 0);
    from.rotation.SetRotationYXZ(0.0f, 0.0f, 0.25f);
    emitter->Emit(from, At(10, 0, 0));
    ASSERT_EQ(environment->GetLiveCount(), 2);
    EXPECT_FLOAT_EQ(Particle(0).position.x, 5.0f); // the particle still to follow goes first
    EXPECT_FLOAT_EQ(Particle(1).position.x, 0.0f);
    // The azimuth is not fixed, so only the speed and the zero z are checked; both hold at any
    // azimuth.
    for (int32_t i = 0; i < 2; ++i) {
        const Vector3& v = Particle(i).velocity;
        EXPECT_NEAR(std::sqrt(Vector3Dot(v, v)), 5.0f, 1e-4f);
        EXPECT_NEAR(v.z, 0.0f, 1e-4f);
    }
}

TEST_F(EmitterTest, ChangesSpreadTheColourAndSizeOverTheLifetime) {
    archive::EmitterData data = Data();
    data.burst = true;
    data.rate = 1;
    data.startColour = {0, 100, 200};
    data.endColour = {100, 100, 0};
    data.startSize = 10;
    data.endSize = 30;
    data.spinBase = 1.0f;
    data.spinSpread = 0.5f;
    data.radius = 3.0f;
    LoadEmitter(data, 1);
    emitter->Emit(At(0, 0, 0), At(0, 0, 0));
    ASSERT_EQ(environment->GetLiveCount(), 1);
    const ParticleSpawn& p = Particle(0);
    EXPECT_EQ(p.sprite, Entry<ISprite>(images.back()->list, kSprite));
    EXPECT_FLOAT_EQ(p.lifetime, 2.0f);
    EXPECT_FLOAT_EQ(p.size, 10.0f);
    // Changes are per second: (30 - 10) / 2 = 10 for the size, (100 - 0) / 2 = 50 for red and (0 -
    // 200) / 2 = -100 for blue.
    EXPECT_FLOAT_EQ(p.sizeChange, 10.0f);
    EXPECT_FLOAT_EQ(p.redChange, 50.0f);
    EXPECT_FLOAT_EQ(p.greenChange, 0.0f);
    EXPECT_FLOAT_EQ(p.blueChange, -100.0f);
    EXPECT_FLOAT_EQ(p.frameRate, 2.0f); // four frames over two seconds
    EXPECT_EQ(p.frame, 0);
    EXPECT_GE(p.spin, 0.5f);
    EXPECT_LE(p.spin, 1.5f);
    EXPECT_GE(p.angle, 0.0f);
    EXPECT_LE(p.angle, 1.0f);
    EXPECT_LE(std::hypot(p.position.x, p.position.y), 3.0f + 1e-4f);
    EXPECT_EQ(p.position.z, 0.0f);
}

TEST_F(EmitterTest, ZeroLifetimeGivesNoRates) {
    archive::EmitterData data = Data();
    data.burst = true;
    data.rate = 1;
    // The rates divide by the lifetime, so zero has to give zero rates, not infinities, even
    // though size and colour differ between start and end.
    data.lifetimeBase = 0.0f;
    data.endSize = 50;
    data.endColour = {255, 255, 255};
    LoadEmitter(data, 1);
    emitter->Emit(At(0, 0, 0), At(0, 0, 0));
    ASSERT_EQ(environment->GetLiveCount(), 1);
    const ParticleSpawn& p = Particle(0);
    EXPECT_EQ(p.sizeChange, 0.0f);
    EXPECT_EQ(p.redChange, 0.0f);
    EXPECT_EQ(p.frameRate, 0.0f);
}

TEST_F(EmitterTest, NothingIsEmittedWithoutRateOrTarget) {
    archive::EmitterData data = Data();
    data.burst = true;
    data.rate = 0;
    data.value = 2.5f;
    LoadEmitter(data, 4);
    EXPECT_EQ(emitter->GetBurstFlag(), 1);
    EXPECT_EQ(emitter->GetEmitterValue(), 2.5f);
    EXPECT_EQ(emitter->Emit(At(0, 0, 0), At(0, 0, 0)), 0);
    emitter->SetRate(-3.0f);
    EXPECT_EQ(emitter->Emit(At(0, 0, 0), At(0, 0, 0)), 0);
    emitter->SetRate(2.9f);
    emitter->SetTarget(nullptr);
    EXPECT_EQ(emitter->Emit(At(0, 0, 0), At(0, 0, 0)), 0);
    emitter->SetTarget(environment);
    emitter->Emit(At(0, 0, 0), At(0, 0, 0));
    // Two particles show that 2.9 was cut to 2 and that the calls with no rate, a negative rate or
    // no target added nothing.
    EXPECT_EQ(environment->GetLiveCount(), 2);
}

TEST_F(EmitterTest, DrawingTheVisualOrItsInstanceEmitsAtThePlacement) {
    archive::EmitterData data = Data();
    data.burst = true;
    data.rate = 1;
    LoadEmitter(data, 4);
    EXPECT_EQ(emitter->GetTypeCode(), 0);
    emitter->Draw(At(1, 2, 3), 0, 0.0f);
    emitter->GetInstance()->Draw(At(4, 5, 6), 0, 0.0f);
    ASSERT_EQ(environment->GetLiveCount(), 2);
    EXPECT_EQ(Particle(0).position.y, 2.0f);
    EXPECT_EQ(Particle(1).position.z, 6.0f);
}
