#include "tests/graphics/EffectsFixture.h"

#include <cmath>

using namespace visuals_test;

namespace {

constexpr uint16_t kEnvironment = 2;
constexpr uint16_t kEmitter = 3;

class EmitterTest : public EffectsFixture {
protected:
    void LoadEmitter(const archive::EmitterSpec& spec, uint16_t poolSize) {
        archive::ScopeImageBuilder image = Image();
        image.AddRecord(archive::FXEnviromentTypeId,
                        archive::EnvironmentRecord({poolSize, 0.0f, 0.0f, false, 1}));
        image.AddRecord(archive::EmitterTypeId, archive::EmitterRecord(spec));
        ResourceList& list = Load(image);
        environment = Entry<CFXEnviroment>(list, kEnvironment);
        emitter = Entry<CEmitter>(list, kEmitter);
        ASSERT_NE(environment, nullptr);
        ASSERT_NE(emitter, nullptr);
    }

    static archive::EmitterSpec Spec() {
        archive::EmitterSpec spec;
        spec.sprite = {kSprite};
        spec.target = {kEnvironment};
        spec.rate = 10;
        spec.lifetimeBase = 2.0f;
        return spec;
    }

    const ParticleSpawn& Particle(int32_t i) const { return environment->GetLiveParticle(i).state; }

    CFXEnviroment* environment = nullptr;
    CEmitter* emitter = nullptr;
};

} // namespace

TEST_F(EmitterTest, RateSpawnsByTheClockAndKeepsTheRemainder) {
    LoadEmitter(Spec(), 8);
    gameClock.delta = 0.25;
    EXPECT_EQ(emitter->Emit(At(0, 0, 0), At(0, 0, 0)), 0);
    EXPECT_EQ(environment->GetLiveCount(), 2);
    EXPECT_NEAR(emitter->GetAccumulator(), 0.05f, 1e-6f);
    gameClock.delta = 0.06;
    emitter->Emit(At(0, 0, 0), At(0, 0, 0));
    EXPECT_EQ(environment->GetLiveCount(), 3);
}

TEST_F(EmitterTest, FullPoolStopsTheBurstAndReportsWhatWasLeft) {
    archive::EmitterSpec spec = Spec();
    spec.burst = true;
    spec.rate = 3;
    const struct {
        uint16_t pool;
        int32_t result;
        int32_t live;
    } cases[] = {{0, 2, 0}, {2, 0, 2}, {3, 0, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pool);
        LoadEmitter(spec, c.pool);
        EXPECT_EQ(emitter->Emit(At(0, 0, 0), At(0, 0, 0)), c.result);
        EXPECT_EQ(environment->GetLiveCount(), c.live);
    }
}

TEST_F(EmitterTest, ParticlesSpreadAlongTheSegmentAndLeaveAlongTheElevation) {
    archive::EmitterSpec spec = Spec();
    spec.burst = true;
    spec.rate = 2;
    spec.speedBase = 5.0f;
    spec.minElevation = spec.maxElevation = 0.25f; // along local +x or +y, by the azimuth
    LoadEmitter(spec, 4);
    ObjectTransform from = At(0, 0, 0);
    from.rotation.SetRotationYXZ(0.0f, 0.0f, 0.25f);
    emitter->Emit(from, At(10, 0, 0));
    ASSERT_EQ(environment->GetLiveCount(), 2);
    EXPECT_FLOAT_EQ(Particle(0).position.x, 5.0f); // the particle still to follow goes first
    EXPECT_FLOAT_EQ(Particle(1).position.x, 0.0f);
    for (int32_t i = 0; i < 2; ++i) {
        const Vector3& v = Particle(i).velocity;
        EXPECT_NEAR(std::sqrt(Vector3Dot(v, v)), 5.0f, 1e-4f);
        EXPECT_NEAR(v.z, 0.0f, 1e-4f);
    }
}

TEST_F(EmitterTest, ChangesSpreadTheColourAndSizeOverTheLifetime) {
    archive::EmitterSpec spec = Spec();
    spec.burst = true;
    spec.rate = 1;
    spec.startColour = {0, 100, 200};
    spec.endColour = {100, 100, 0};
    spec.startSize = 10;
    spec.endSize = 30;
    spec.spinBase = 1.0f;
    spec.spinSpread = 0.5f;
    spec.radius = 3.0f;
    LoadEmitter(spec, 1);
    emitter->Emit(At(0, 0, 0), At(0, 0, 0));
    ASSERT_EQ(environment->GetLiveCount(), 1);
    const ParticleSpawn& p = Particle(0);
    EXPECT_EQ(p.sprite, Entry<ISprite>(images.back()->list, kSprite));
    EXPECT_FLOAT_EQ(p.lifetime, 2.0f);
    EXPECT_FLOAT_EQ(p.size, 10.0f);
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
    archive::EmitterSpec spec = Spec();
    spec.burst = true;
    spec.rate = 1;
    spec.lifetimeBase = 0.0f;
    spec.endSize = 50;
    spec.endColour = {255, 255, 255};
    LoadEmitter(spec, 1);
    emitter->Emit(At(0, 0, 0), At(0, 0, 0));
    ASSERT_EQ(environment->GetLiveCount(), 1);
    const ParticleSpawn& p = Particle(0);
    EXPECT_EQ(p.sizeChange, 0.0f);
    EXPECT_EQ(p.redChange, 0.0f);
    EXPECT_EQ(p.frameRate, 0.0f);
}

TEST_F(EmitterTest, NothingIsEmittedWithoutRateOrTarget) {
    archive::EmitterSpec spec = Spec();
    spec.burst = true;
    spec.rate = 0;
    spec.value = 2.5f;
    LoadEmitter(spec, 4);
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
    EXPECT_EQ(environment->GetLiveCount(), 2);
}

TEST_F(EmitterTest, DrawingTheVisualOrItsInstanceEmitsAtThePlacement) {
    archive::EmitterSpec spec = Spec();
    spec.burst = true;
    spec.rate = 1;
    LoadEmitter(spec, 4);
    EXPECT_EQ(emitter->GetTypeCode(), 0);
    emitter->Draw(At(1, 2, 3), 0, 0.0f);
    emitter->GetInstance()->Draw(At(4, 5, 6), 0, 0.0f);
    ASSERT_EQ(environment->GetLiveCount(), 2);
    EXPECT_EQ(Particle(0).position.y, 2.0f);
    EXPECT_EQ(Particle(1).position.z, 6.0f);
}
