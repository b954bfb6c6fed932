/*
 * Turns the player on the spot and picks the nearest target ahead. Enter registers an aim box with
 * the logic collision system; its contacts come in through Receive and are weighed one at a time
 * in Consider. Update drops the choice each frame, so it must be won again from fresh contacts,
 * and Leave passes the last choice to the projectile event.
 */
#include "game/world/player/MainBehaviourAim.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "foundation/util/ObjectArena.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/collision/LogicCollisionSystem.h"
#include "game/world/event/EventCreateProjectile.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/player/MainActor.h"
#include "game/world/player/MainBehaviourRecord.h"

#include <cmath>

namespace record = aim_behaviour_record;

CMainBehaviourAim* CMainBehaviourAim::Build(const ResourceConstruction& construction, std::string& error) {
    if (!Fits(construction.record, record::kSize, error)) {
        return nullptr;
    }
    return construction.arena->New<CMainBehaviourAim>(construction.record);
}

CMainBehaviourAim::CMainBehaviourAim(ByteView r)
    : CMainBehaviourOnGround(r), turnRate_(r.F32(record::kTurnRateOffset)),
      projectileEventReference_(r.U32(record::kProjectileEventOffset)) {
    aimBox_.SetExtent(&aimExtent_);
    aimBox_.SetCategory(kAimCategory);
    aimBox_.SetCollideMask(kAimCollideMask);
    aimNode_.descriptor = &aimBox_;
    aimNode_.owner = this;
}

void CMainBehaviourAim::Link(const ResourceConstruction& construction) {
    CMainBehaviourOnGround::Link(construction);
    if (projectileEventReference_ != 0) {
        projectileEvent_ = ResolveAs<CEventCreateProjectile>(construction.resolver, projectileEventReference_,
                                                             "player aim projectile");
    }
    logic_ = GetInterfaceAs<IRVLogicCollisionSystem>(LogicCollisionSystemId, IRVLogicCollisionSystemId);
}

uintptr_t CMainBehaviourAim::Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) {
    if (message == ContactMessage && player_ && p1) {
        Consider(*reinterpret_cast<const ContactRecord*>(p1));
    }
    return 0;
}

// Keeps the contact's actor if it lies inside the cone and is strictly nearer than the best so
// far, so the earlier of two equally distant targets stays.
void CMainBehaviourAim::Consider(const ContactRecord& contact) {
    auto* target = QueryAs<IRVActor>(contact.otherOwner, IRVActorId);
    if (!target) {
        return;
    }
    const ObjectTransform& player = *player_->GetTransform();
    Vector3 d;
    Vector3Subtract(d, player.position, target->GetTransform()->position);
    // Range and angle are measured in the ground plane; d runs from the target back to the player.
    d.z = 0.0f;
    const float distance = std::sqrt(Vector3Dot(d, d));
    // A target right at the player has no direction to test.
    if (distance == 0.0f) {
        return;
    }
    Vector3 forward;
    player.rotation.GetColumn(forward, 1);
    Vector3Negate(forward, forward);
    // As d points backwards, a target dead ahead gives 0 and one right behind gives 1. At 600
    // ahead and 200 aside the result is about 0.026, which passes; at 300 ahead and 200 aside it
    // is about 0.084, which fails.
    const float alignment = (Vector3Dot(forward, d) / distance + 1.0f) / 2.0f;
    if (alignment < kAimCone && distance < bestDistance_) {
        bestTarget_ = target;
        bestDistance_ = distance;
    }
}

void CMainBehaviourAim::ForgetTarget() {
    bestTarget_ = nullptr;
    bestDistance_ = kNoTarget;
}

void CMainBehaviourAim::Enter(CMainActor* player) {
    CMainBehaviourOnGround::Enter(player);
    player->GetHeading().SetTurnRate(turnRate_);
    aimBox_.SetTransform(player->GetTransform());
    // Cleared before the box joins the system, so a target from an earlier aim cannot be handed
    // on.
    ForgetTarget();
    if (logic_) {
        logic_->Add(&aimNode_);
    }
}

void CMainBehaviourAim::Update(float seconds, int32_t ticks) {
    FollowStick(ticks);
    ForgetTarget();
    CMainBehaviourOnGround::Update(seconds, ticks);
}

void CMainBehaviourAim::Leave() {
    if (logic_) {
        logic_->Remove(&aimNode_);
    }
    // Without a target the event is left untouched. A switch made in HandleInput comes before
    // Update forgets the target, so it is still here.
    if (projectileEvent_ && bestTarget_) {
        projectileEvent_->SetTarget(bestTarget_);
    }
    CMainBehaviourOnGround::Leave();
}
