/*
 * Works out a start and an end point for a shot and passes them to the projectile system. Build
 * requires a projectile character but accepts a missing shadow, and Link must run before the first
 * shot so that both are linked. A caller may set a target beforehand; Receive then calls Fire with
 * the sender as shooter, and Fire uses up that target.
 */
#include "game/world/event/EventCreateProjectile.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "foundation/util/ObjectArena.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/event/EmbeddedCharacter.h"
#include "game/world/event/EventPlacement.h"
#include "game/world/event/EventRecord.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/physics/PhysicCollisionSystem.h"
#include "game/world/projectile/ProjectileSystem.h"
#include "graphics/character/Character.h"

#include <cmath>

namespace record = event_create_projectile_record;

namespace {

constexpr float kShadowScale = 1.0f;

// The actor's facing in the x-y plane (its rotation's second column), unit length; zero when it faces
// straight up or down.
Vector3 HorizontalFacing(const ObjectTransform& transform) {
    Vector3 facing;
    transform.rotation.GetColumn(facing, 1);
    facing.z = 0.0f;
    const float length = std::sqrt(Vector3Dot(facing, facing));
    // The guard avoids dividing by zero. A column of (0.3, 0.4, 0.87) has a flat length of 0.5 and
    // gives (0.6, 0.8, 0).
    return length > 0.0f ? Vector3{facing.x / length, facing.y / length, 0.0f} : Vector3{0.0f, 0.0f, 0.0f};
}

} // namespace

CEventCreateProjectile* CEventCreateProjectile::Build(const ResourceConstruction& construction,
                                                      std::string& error) {
    const ByteView r = construction.record;
    CCharacter* projectile = nullptr;
    CCharacter* shadow = nullptr;
    if (!r.Has(0, record::kSize)) {
        error = "projectile event record outside the image";
        return nullptr;
    }
    ObjectArena& arena = *construction.arena;
    // The projectile is bound first, and a failure there skips the shadow; either failure has
    // already put its reason in error.
    if (!BindEmbeddedCharacter(r, r.U32(record::kProjectileOffset), arena, projectile, error) ||
        !BindEmbeddedCharacter(r, r.U32(record::kShadowOffset), arena, shadow, error)) {
        return nullptr;
    }
    // Offset 0 passes BindEmbeddedCharacter as "none", so the required projectile needs this check
    // of its own.
    if (!projectile) {
        error = "projectile event without a projectile";
        return nullptr;
    }
    return arena.New<CEventCreateProjectile>(r, projectile, shadow);
}

CEventCreateProjectile::CEventCreateProjectile(ByteView r, CCharacter* projectile, CCharacter* shadow)
    : projectile_(projectile), shadow_(shadow), part_(r.I32(record::kPartOffset)),
      targetHeight_(r.F32(record::kTargetHeightOffset)), collideMask_(r.U32(record::kCollideMaskOffset)) {}

void CEventCreateProjectile::Link(const ResourceConstruction& construction) {
    projectile_->Link(construction.resolver);
    if (shadow_) {
        shadow_->Link(construction.resolver);
    }
}

uintptr_t CEventCreateProjectile::Receive(IRVUnknown* sender, uint32_t message, uintptr_t, uintptr_t) {
    if (message == EventFireMessage) {
        // A sender that is not an actor fires nothing, and a target already set stays for the next
        // shot.
        if (auto* shooter = QueryAs<IRVActor>(sender, IRVActorId)) {
            Fire(*shooter);
        }
    }
    return 0;
}

void CEventCreateProjectile::Fire(IRVActor& shooter) {
    // Copied by value, so the start point does not depend on the pose pointer after this line.
    const Vector3 from = PartPlacement(shooter, part_)->position;
    Vector3 to;
    // The target is a bare pointer that is not owned here, so the actor has to stay alive from
    // SetTarget until the shot.
    if (target_) {
        to = target_->GetTransform()->position;
        to.z += targetHeight_;
    } else {
        const Vector3 facing = HorizontalFacing(*shooter.GetTransform());
        // Aims level at the start height: from (0, 0, 50) facing (0, 1, 0) the end point is (0,
        // 2000, 50). With a zero facing it equals the start point.
        to = {from.x + kUntargetedRange * facing.x, from.y + kUntargetedRange * facing.y, from.z};
    }
    if (auto* physics =
            GetInterfaceAs<IRVPhysicCollisionSystem>(PhysicCollisionSystemId, IRVPhysicCollisionSystemId)) {
        GroundContact ground;
        const float point[2] = {to.x, to.y};
        // Only ever raises the end point: an aim height of 150 over ground at 180 becomes 180,
        // while over ground at 100 it stays 150.
        if (physics->QueryGround(ground, point) && ground.hit.position.z > to.z) {
            to.z = ground.hit.position.z;
        }
    }
    if (auto* projectiles = GetInterfaceAs<IRVProjectileSystem>(ProjectileSystemId, IRVProjectileSystemId)) {
        projectiles->Fire(projectile_, &from, &to, speed_, apex_, damage_, collideMask_, shadow_,
                          kShadowScale);
    }
    // Cleared even when there is no projectile system, so a target counts for one call of Fire
    // only.
    target_ = nullptr;
}
