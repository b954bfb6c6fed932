/*
 * Moves the player over the ground and chooses the next gait. Update settles the speed, moves,
 * advances the animation cycle and then tests the speed band, so the later steps see this frame's
 * speed. Ground following and falling come last, in the on-ground part, and are skipped when a
 * speed band has switched the player.
 */
#include "game/world/player/MainBehaviourGrndMove.h"

#include "foundation/util/ObjectArena.h"
#include "game/world/player/MainActor.h"
#include "game/world/player/MainBehaviourRecord.h"
#include "game/world/player/PlayerUnits.h"
#include "graphics/character/Character.h"

namespace record = grnd_move_behaviour_record;

CMainBehaviourGrndMove* CMainBehaviourGrndMove::Build(const ResourceConstruction& construction,
                                                      std::string& error) {
    if (!Fits(construction.record, record::kSize, error)) {
        return nullptr;
    }
    return construction.arena->New<CMainBehaviourGrndMove>(construction.record);
}

// The band limits are scaled to units per tick so that they compare directly with the player's
// current speed.
CMainBehaviourGrndMove::CMainBehaviourGrndMove(ByteView r)
    : CMainBehaviourOnGround(r), upperSpeed_(r.F32(record::kUpperSpeedOffset) * kPerTick),
      lowerSpeed_(r.F32(record::kLowerSpeedOffset) * kPerTick), turnRate_(r.F32(record::kTurnRateOffset)),
      acceleration_(r.F32(record::kAccelerationOffset)), deceleration_(r.F32(record::kDecelerationOffset)),
      releaseReference_(r.U32(record::kReleaseOffset)), fasterReference_(r.U32(record::kFasterOffset)),
      slowerReference_(r.U32(record::kSlowerOffset)), cycleIdleReference_(r.U32(record::kCycleIdleOffset)),
      cycleSlowReference_(r.U32(record::kCycleSlowOffset)),
      cycleFastReference_(r.U32(record::kCycleFastOffset)) {}

void CMainBehaviourGrndMove::Link(const ResourceConstruction& construction) {
    CMainBehaviourOnGround::Link(construction);
    IRVScopeProxy* resolver = construction.resolver;
    release_ = ResolveBehaviour(resolver, releaseReference_, "player behaviour on stick release");
    faster_ = ResolveBehaviour(resolver, fasterReference_, "player behaviour above the speed band");
    slower_ = ResolveBehaviour(resolver, slowerReference_, "player behaviour below the speed band");
    cycleIdle_ = ResolveBehaviour(resolver, cycleIdleReference_, "player behaviour at a cycle end at rest");
    cycleSlow_ = ResolveBehaviour(resolver, cycleSlowReference_, "player behaviour at a slow cycle end");
    cycleFast_ = ResolveBehaviour(resolver, cycleFastReference_, "player behaviour at a fast cycle end");
}

void CMainBehaviourGrndMove::Enter(CMainActor* player) {
    CMainBehaviourOnGround::Enter(player);
    player->GetHeading().SetTurnRate(turnRate_);
}

void CMainBehaviourGrndMove::HandleInput() {
    // With no release behaviour the switch fails, and an idle stick falls through to the usual
    // input handling.
    if (pad_->IsStickIdle() && SwitchTo(release_)) {
        return;
    }
    CMainBehaviourOnGround::HandleInput();
}

void CMainBehaviourGrndMove::Update(float seconds, int32_t ticks) {
    MoveOnGround(acceleration_, deceleration_, grip_, ticks);
    MoveByVelocity(ticks);
    AdvanceCycle(seconds, ticks);
    const float speed = player_->GetCurrentSpeed();
    // Both limits belong to the band: with an upper speed of 10, a speed of 10 stays and 10.5
    // switches. Without a target the player carries on here.
    if (speed > upperSpeed_ && SwitchTo(faster_)) {
        return;
    }
    if (speed < lowerSpeed_ && SwitchTo(slower_)) {
        return;
    }
    CMainBehaviourOnGround::Update(seconds, ticks);
}

void CMainBehaviourGrndMove::AdvanceCycle(float seconds, int32_t ticks) {
    CPhaseRamp& ramp = player_->GetAnimationRamp();
    const ICharacter* character = player_->GetCharacter();
    const float speed = player_->GetCurrentSpeed();
    // A looping character advances by distance, so its steps keep pace with the ground: 2 ticks at
    // speed 6 add 12, and standing still adds nothing. Otherwise, or without a character, the ramp
    // advances by time.
    ramp.Advance(character && character->IsLooping() ? static_cast<float>(ticks) * speed : seconds);
    if (!ramp.HasOverflowed()) {
        return;
    }
    // The cycle's end hands over; the speed bands below still apply this frame.
    if (speed == 0.0f || StickMagnitude() == 0.0f) {
        // A released stick counts as rest even while the player is still slowing down.
        SwitchTo(cycleIdle_);
    } else if (speed <= player_->GetFastGaitThreshold()) {
        SwitchTo(cycleSlow_);
    } else {
        SwitchTo(cycleFast_);
    }
}
