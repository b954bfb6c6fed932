/*
 * Spawns particles into a target environment at a stored rate, either continuously or in bursts.
 * Build copies the record into the settings, Link resolves sprite and target, and both Draw
 * methods end in Emit with one placement for start and end. Emit carries unspent time between
 * calls in the settings' accumulator, so drawing changes the emitter's state. Each particle gets
 * random start values and constant rates of change that take it to its end values over its
 * lifetime.
 */
#include "graphics/effects/Emitter.h"

#include "core/resource/Resolve.h"
#include "core/timer/TimerInterface.h"
#include "foundation/util/ObjectArena.h"
#include "foundation/util/Rand15.h"
#include "graphics/effects/FXEnviroment.h"
#include "graphics/effects/ParticleRandom.h"
#include "graphics/sprite/Sprite.h"
#include "graphics/system3d/Truncate.h"

#include <cmath>

namespace {

constexpr float kTurn = 6.2831855f;

float RandFraction() {
    return static_cast<float>(Rand15()) / static_cast<float>(kRand15Max);
}

} // namespace

void CEmitterInstance::Draw(const ObjectTransform& placement, int32_t, float) {
    emitter_->Emit(placement, placement);
}

int32_t CEmitterInstance::GetKind() const {
    return emitter_->GetTypeCode();
}

CEmitter* CEmitter::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView r = construction.record;
    if (!r.Has(0, kEmitterRecordSize)) {
        error = "emitter record outside the image";
        return nullptr;
    }
    // The values are matched by position, so their order must follow the order of the fields in
    // Settings.
    const Settings settings{
        r.U32(kEmitterSpriteOffset),
        r.U32(kEmitterTargetOffset),
        {r.U8(kEmitterStartColourOffset), r.U8(kEmitterStartColourOffset + 1),
         r.U8(kEmitterStartColourOffset + 2)},
        {r.U8(kEmitterEndColourOffset), r.U8(kEmitterEndColourOffset + 1), r.U8(kEmitterEndColourOffset + 2)},
        r.I32(kEmitterRateOffset),
        r.F32(kEmitterAccumulatorOffset),
        r.F32(kEmitterMinElevationOffset),
        r.F32(kEmitterMaxElevationOffset),
        r.F32(kEmitterRadiusOffset),
        r.F32(kEmitterLifetimeBaseOffset),
        r.F32(kEmitterLifetimeSpreadOffset),
        r.F32(kEmitterSpeedBaseOffset),
        r.F32(kEmitterSpeedSpreadOffset),
        r.F32(kEmitterSpinBaseOffset),
        r.F32(kEmitterSpinSpreadOffset),
        r.I32(kEmitterEndSizeOffset),
        r.I32(kEmitterStartSizeOffset),
        r.U8(kEmitterBurstOffset),
        r.F32(kEmitterValueOffset)};
    return construction.arena->New<CEmitter>(settings);
}

void CEmitter::Link(const ResourceConstruction& construction) {
    sprite_ = ResolveAs<ISprite>(construction.resolver, settings_.spriteReference, "CEmitter sprite");
    target_ = ResolveAs<IRVFXEnviroment>(construction.resolver, settings_.targetReference, "CEmitter target");
}

void CEmitter::Draw(const ObjectTransform& placement, int32_t, float) {
    Emit(placement, placement);
}

void CEmitter::SetRate(float rate) {
    // The fraction is dropped, so a rate of 0.9 becomes 0 and stops emission.
    settings_.rate = TruncateToInt32(rate);
}

int32_t CEmitter::Emit(const ObjectTransform& from, const ObjectTransform& to) {
    Settings& s = settings_;
    if (s.rate <= 0 || !target_) {
        return 0;
    }
    IRVTimer* clock = target_->GetClock();
    s.accumulator += clock ? static_cast<float>(clock->GetDeltaSeconds()) : 0.0f;
    // Without burst, only whole particles are emitted and the rest of the time is kept. At rate 30
    // with steps of 0.02, the first call gives 0.6 and emits none, and the second gives 1.2 and
    // emits one. A burst emits the full rate whatever the accumulator holds.
    int32_t n = s.burst ? s.rate : TruncateToInt32(static_cast<float>(s.rate) * s.accumulator);
    if (n <= 0) {
        return 0;
    }
    // Takes off just the time the n particles stand for; in the example 0.04 - 1/30 leaves about
    // 0.0067.
    s.accumulator -= static_cast<float>(n) / static_cast<float>(s.rate);
    Vector3 step;
    Vector3Subtract(step, to.position, from.position);
    // n is positive here, so the division is defined. Equal placements give a zero step and a
    // single starting point.
    Vector3ScaleInPlace(step, 1.0f / static_cast<float>(n));
    const int32_t frames = sprite_ ? sprite_->GetFrameCount() : 0;

    while (n > 0) {
        // k runs from n - 1 down to 0, so the last particle starts at from and none exactly at to.
        // For n = 4 over a distance of 8, the offsets are 6, 4, 2 and 0.
        const int32_t k = --n;
        ParticleSpawn p{};
        p.sprite = sprite_;
        p.lifetime = ParticleSpread(s.lifetimeBase, s.lifetimeSpread);
        // A lifetime of zero or less gives zero rates instead of a division by zero.
        const float inverseLifetime = p.lifetime > 0.0f ? 1.0f / p.lifetime : 0.0f;
        p.size = static_cast<float>(s.startSize);
        // Change per unit of lifetime: from size 10 to 30 over a lifetime of 2 is 10.
        p.sizeChange = static_cast<float>(s.endSize - s.startSize) * inverseLifetime;
        p.spin = ParticleSpread(s.spinBase, s.spinSpread);
        p.angle = RandFraction();
        p.red = s.startColour[0];
        p.green = s.startColour[1];
        p.blue = s.startColour[2];
        p.redChange = static_cast<float>(s.endColour[0] - s.startColour[0]) * inverseLifetime;
        p.greenChange = static_cast<float>(s.endColour[1] - s.startColour[1]) * inverseLifetime;
        p.blueChange = static_cast<float>(s.endColour[2] - s.startColour[2]) * inverseLifetime;
        // Plays the sprite's frames once over the lifetime; a single frame needs no animation.
        p.frameRate = frames >= 2 ? static_cast<float>(frames) * inverseLifetime : 0.0f;

        const float discAngle = kTurn * RandFraction();
        // The square root spreads the starts evenly over the disc's area; without it they would
        // crowd at the centre. A fraction of 0.25 lands at half the radius.
        const float discRadius = s.radius * std::sqrt(RandFraction());
        const Vector3 disc{discRadius * std::cos(discAngle), discRadius * std::sin(discAngle), 0.0f};
        Vector3 along;
        Vector3MulScalar(along, step, static_cast<float>(k));
        Vector3Add(p.position, from.position, along);
        Vector3AddInPlace(p.position, disc);

        const float speed = ParticleSpread(s.speedBase, s.speedSpread);
        // Elevation is stored in turns and measured from the local z axis: 0 points along z and
        // 0.25 lies in the x-y plane.
        const float elevation = (s.minElevation + (s.maxElevation - s.minElevation) *
                                                      static_cast<float>(ParticleRandom()) / 4096.0f) *
                                kTurn;
        const float azimuth = static_cast<float>(ParticleRandom()) / 4096.0f * kTurn;
        const Vector3 local{speed * std::sin(elevation) * std::cos(azimuth),
                            speed * std::sin(elevation) * std::sin(azimuth), speed * std::cos(elevation)};
        // Only the velocity is turned by the start placement's rotation; the disc offset stays in
        // the world x-y plane.
        Matrix33MulVector(p.velocity, from.rotation, local);

        if (!target_->AddParticle(p)) {
            // A refused particle ends the batch, and the result is the number not yet tried: 3 if
            // the first of 4 is refused. Their time is already spent, so later calls do not make
            // them up.
            return k;
        }
    }
    return 0;
}
