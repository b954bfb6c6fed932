#include "game/world/race/AISled.h"

#include "core/resource/Resolve.h"
#include "game/world/message/GameMessages.h"
#include "game/world/race/SledMath.h"
#include "graphics/transform/Transformation.h"

#include <algorithm>
#include <cmath>

namespace {

using sled_math::kTwoPi;
using sled_math::Length;
constexpr float kFullPaceLead = 0.1f;
constexpr float kHeadingSteer = -12000.0f;
constexpr float kOffLineDistance = 100.0f;
constexpr float kOffLineSteer = -4.0f;
constexpr int32_t kSteerLimit = 128;
constexpr float kSpeedScale = 18.0f;
constexpr int32_t kBoostColumnBase = 3;
constexpr int32_t kSpeedColumnBase = 6;

// The error of the sled's heading (yaw - 0.25) to the direction's, in (-0.5, 0.5].
float LineHeadingError(float yaw, const Vector3& direction) {
    const float a = std::atan2(direction.y, direction.x) / kTwoPi;
    float y = yaw - 0.25f;
    if (y < a) {
        y += 1.0f;
    }
    float e = a - y;
    if (e <= -0.5f) {
        e += 1.0f;
    }
    return e;
}

Vector3 UnitOr(const Vector3& v, const Vector3& fallback) {
    Vector3 unit = fallback;
    sled_math::Unit(unit, v);
    return unit;
}

} // namespace

CAISled* CAISled::Build(const ResourceConstruction& construction, std::string& error) {
    Characters characters{};
    if (!CheckRecord(construction, ai_sled_record::kSize, true, characters, error)) {
        return nullptr;
    }
    if (construction.record.U32(ai_sled_record::kRacingLineOffset) == 0) {
        error = "computer sled without a racing line";
        return nullptr;
    }
    return construction.arena->New<CAISled>(construction.record, construction.key, characters);
}

CAISled::CAISled(ByteView r, uint32_t key, const Characters& characters)
    : CAbstractSled(r, key, true, characters), racingLineReference_(r.U32(ai_sled_record::kRacingLineOffset)),
      rivalReference_(r.U32(ai_sled_record::kRivalOffset)) {}

void CAISled::Link(const ResourceConstruction& construction) {
    LinkSled(construction);
    auto* line =
        ResolveAs<ITransformation>(construction.resolver, racingLineReference_, "computer sled line");
    racingLine_ = line ? line->GetPath() : nullptr;
    if (racingLine_) {
        lineTracker_.Init(racingLine_, line->Evaluate(0.0f)->position);
    }
    if (rivalReference_ != 0) {
        rival_ = ResolveAs<CAbstractSled>(construction.resolver, rivalReference_, "computer sled rival");
    }
    boostTime_ = Tuning(kBoostColumnBase - GetRacerIndex());
    Schedule();
}

uintptr_t CAISled::Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) {
    CAbstractSled::Receive(sender, message, p1, p2);
    if (message == ActorUpdateMessage) {
        Drive();
    }
    return 0;
}

float CAISled::GetPaceFactor() const {
    if (!rival_) {
        return 1.0f;
    }
    const float lead = rival_->GetRaceProgress() - GetRaceProgress();
    if (lead >= kFullPaceLead) {
        return 1.0f;
    }
    return std::max(lead * 10.0f, 0.0f);
}

void CAISled::Drive() {
    if (!racingLine_) {
        return;
    }
    const Vector3 position = GetTransform()->position;
    const float p = lineTracker_.Update(position);
    Vector3 tangent;
    racingLine_->GetTangent(p, tangent);
    const float yaw = GetYaw();
    float steer =
        std::trunc(LineHeadingError(yaw, UnitOr(tangent, Vector3{1.0f, 0.0f, 0.0f})) * kHeadingSteer);
    Vector3 point;
    racingLine_->GetPoint(p, point);
    Vector3 offset;
    Vector3Subtract(offset, point, position);
    const float distance = Length(offset);
    const float lineError = LineHeadingError(yaw, UnitOr(offset, Vector3{1.0f, 0.0f, 0.0f}));
    if (distance > kOffLineDistance) {
        steer += std::trunc(distance * lineError * kOffLineSteer);
    }
    steer_ = static_cast<int32_t>(
        std::clamp(steer, static_cast<float>(-kSteerLimit), static_cast<float>(kSteerLimit)));
    Steer(steer_);
    targetSpeed_ =
        Length(tangent) * Tuning(kSpeedColumnBase - GetRacerIndex()) * GetPaceFactor() * kSpeedScale;
    if (targetSpeed_ > GetSpeed() || boostTime_ > 0.0f) {
        Accelerate();
    } else if (targetSpeed_ < GetSpeed() * 0.5f) {
        Brake();
    }
}
