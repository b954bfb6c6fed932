/*
 * Moves the player through the air and picks what follows. References read from the record become
 * pointers in Link, which has to run before Enter; one that names no behaviour stays null, and
 * switching to it does nothing. HandleInput tests for landing ahead of the buttons, while Update
 * steers, applies gravity, moves and advances the clip.
 */
#include "game/world/player/MainBehaviourFall.h"

#include "core/resource/Resolve.h"
#include "foundation/util/ObjectArena.h"
#include "game/world/message/GameMessages.h"
#include "game/world/player/MainActor.h"
#include "game/world/player/MainBehaviourRecord.h"
#include "game/world/player/PlayerUnits.h"

namespace record = fall_behaviour_record;

CMainBehaviourFall* CMainBehaviourFall::Build(const ResourceConstruction& construction, std::string& error) {
    if (!Fits(construction.record, record::kSize, error)) {
        return nullptr;
    }
    return construction.arena->New<CMainBehaviourFall>(construction.record);
}

// Gravity and the speed limit are stored per second, so kPerTick scales them; acceleration and
// deceleration are taken as stored.
CMainBehaviourFall::CMainBehaviourFall(ByteView r)
    : CMainBehaviourBase(r), gravity_(r.F32(record::kGravityOffset) * kPerTick),
      grip_(r.F32(record::kGripOffset)), fallSpeed_(r.F32(record::kFallSpeedOffset) * kPerTick),
      turnRate_(r.F32(record::kTurnRateOffset)), acceleration_(r.F32(record::kAccelerationOffset)),
      deceleration_(r.F32(record::kDecelerationOffset)),
      landingEventReference_(r.U32(record::kLandingEventOffset)),
      afterAnimationReference_(r.U32(record::kAfterAnimationOffset)),
      landStillReference_(r.U32(record::kLandStillOffset)),
      landSlowReference_(r.U32(record::kLandSlowOffset)), landFastReference_(r.U32(record::kLandFastOffset)),
      bounceReference_(r.U32(record::kBounceOffset)) {}

void CMainBehaviourFall::Link(const ResourceConstruction& construction) {
    CMainBehaviourBase::Link(construction);
    IRVScopeProxy* resolver = construction.resolver;
    if (landingEventReference_ != 0) {
        landingEvent_ = ResolveAs<IRVClient>(resolver, landingEventReference_, "player event on landing");
    }
    afterAnimation_ = ResolveBehaviour(resolver, afterAnimationReference_, "player behaviour after the clip");
    landStill_ = ResolveBehaviour(resolver, landStillReference_, "player behaviour landing at rest");
    landSlow_ = ResolveBehaviour(resolver, landSlowReference_, "player behaviour landing slowly");
    landFast_ = ResolveBehaviour(resolver, landFastReference_, "player behaviour landing fast");
    bounce_ = ResolveBehaviour(resolver, bounceReference_, "player behaviour on a bounce");
}

void CMainBehaviourFall::Enter(CMainActor* player) {
    CMainBehaviourBase::Enter(player);
    player->GetHeading().SetTurnRate(turnRate_);
}

void CMainBehaviourFall::HandleInput() {
    // A player still rising does not land, even while counted as standing. Landing skips the
    // button handling for this call.
    if (IsStanding() && player_->GetVelocity().z <= 0.0f) {
        Land();
        return;
    }
    CMainBehaviourBase::HandleInput();
}

void CMainBehaviourFall::Land() {
    // A centred stick lands without sending the landing event.
    if (StickMagnitude() == 0.0f) {
        SwitchTo(landStill_);
        return;
    }
    if (landingEvent_) {
        landingEvent_->Receive(this, EventFireMessage, 0, 0);
    }
    // A speed equal to the threshold still counts as slow.
    SwitchTo(player_->GetCurrentSpeed() <= player_->GetFastGaitThreshold() ? landSlow_ : landFast_);
}

void CMainBehaviourFall::Update(float seconds, int32_t ticks) {
    MoveOnGround(acceleration_, deceleration_, grip_, ticks);
    Vector3& velocity = player_->GetVelocity();
    velocity.z -= static_cast<float>(ticks) * gravity_;
    // With gravity 1, a limit of 30 and a velocity of -28, 4 ticks give -32, which is held at -30.
    if (velocity.z < -fallSpeed_) {
        velocity.z = -fallSpeed_;
    }
    if (IsStanding()) {
        velocity.z = 0.0f;
    } else {
        MoveByVelocity(ticks);
    }
    CPhaseRamp& ramp = player_->GetAnimationRamp();
    ramp.Advance(seconds);
    if (ramp.HasOverflowed()) {
        SwitchTo(afterAnimation_);
    }
    CMainBehaviourBase::Update(seconds, ticks);
}

void CMainBehaviourFall::Bounce(Vector3 velocity) {
    // Switch first: entering a ground behaviour zeroes the vertical velocity and entering a jump
    // overwrites it, so a bounce added earlier would be lost.
    SwitchTo(bounce_);
    player_->GetVelocity().z += velocity.z;
}
