/*
 * Ties the player's height to the ground below, on top of the shared behaviour part. Derived
 * classes move the player first and then call Update here.
 */
#include "game/world/player/MainBehaviourOnGround.h"

#include "game/world/player/MainActor.h"
#include "game/world/player/MainBehaviourRecord.h"

namespace record = on_ground_behaviour_record;

CMainBehaviourOnGround::CMainBehaviourOnGround(ByteView r)
    : CMainBehaviourBase(r), grip_(r.F32(record::kGripOffset)), fallReference_(r.U32(record::kFallOffset)),
      stepDownHeight_(r.F32(record::kStepDownHeightOffset)) {}

void CMainBehaviourOnGround::Link(const ResourceConstruction& construction) {
    CMainBehaviourBase::Link(construction);
    fall_ = ResolveBehaviour(construction.resolver, fallReference_, "player behaviour on falling");
}

void CMainBehaviourOnGround::Enter(CMainActor* player) {
    CMainBehaviourBase::Enter(player);
    // Drops any falling speed left from the air, which later moves would otherwise apply.
    player->GetVelocity().z = 0.0f;
}

void CMainBehaviourOnGround::Update(float seconds, int32_t ticks) {
    Vector3& position = player_->GetPosition();
    const float ground = player_->GetBodyState().groundZ;
    // With a step-down height of 30, a drop of 20 snaps down and one of 40 falls. Ground above the
    // player gives a negative drop and lifts him.
    if (position.z - ground > stepDownHeight_) {
        SwitchTo(fall_);
    } else {
        position.z = ground;
    }
    CMainBehaviourBase::Update(seconds, ticks);
}
