#include "game/world/projectile/ProjectileSystem.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/scope/ScopeManager.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/animation/AnimationHandler.h"
#include "game/world/collision/LogicCollisionSystem.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/physics/PhysicCollisionSystem.h"
#include "graphics/character/Character.h"

#include <cmath>

namespace {

float HorizontalLength(const Vector3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

} // namespace

CProjectileSystem::CProjectileSystem() {
    clientInfo_.SetWindow(kWholeTrackStart, kWholeTrackEnd);
    for (Slot& slot : slots_) {
        slot.logicNode.descriptor = &slot.particle;
        slot.logicNode.owner = this;
    }
}

CProjectileSystem::~CProjectileSystem() = default;

int32_t CProjectileSystem::QueryInterface(uint32_t interfaceId, void** out) {
    return AnswerInterface(interfaceId, out, static_cast<IRVProjectileSystem*>(this),
                           {IRVUnknownId, IRVClientId, IRVProjectileSystemId});
}

uintptr_t CProjectileSystem::Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) {
    switch (message) {
    case SystemStartMessage:
        Start();
        break;
    case ActorUpdateMessage:
        Update(*reinterpret_cast<const float*>(p1));
        break;
    case ActorDrawMessage:
        Draw();
        break;
    case ContactMessage:
        Contact(*reinterpret_cast<const ContactRecord*>(p1));
        break;
    // The characters of a released scope are about to be destroyed; a slot cannot tell which scope its
    // character belongs to, so every flight ends.
    case ScopeDeactivatedMessage:
    case SceneReleasedMessage:
        ReleaseAll();
        break;
    default:
        break;
    }
    return 0;
}

void CProjectileSystem::Start() {
    physics_ = GetInterfaceAs<IRVPhysicCollisionSystem>(PhysicCollisionSystemId, IRVPhysicCollisionSystemId);
    logic_ = GetInterfaceAs<IRVLogicCollisionSystem>(LogicCollisionSystemId, IRVLogicCollisionSystemId);
    animationHandler_ = GetInterfaceAs<IRVAnimationHandler>(AnimationHandlerId, IRVAnimationHandlerId);
    clientInfo_.clientPriority = kSchedulingPriority;
    clientInfo_.flags = kClientWantsUpdate | kClientWantsPostUpdate | kClientWantsDraw;
    actorManager_.Join(ActorManagerId, IRVActorManagerId, this, &clientInfo_);
    scopeManager_.Join(ScopeManagerId, IRVScopeManagerId, this, 0);
}

void CProjectileSystem::Fire(CCharacter* projectile, const Vector3* start, const Vector3* end, float speed,
                             float arc, int32_t damage, uint32_t collideMask, CCharacter* shadow,
                             float shadowScale) {
    Vector3 d;
    Vector3Subtract(d, *end, *start);
    d.z = 0.0f;
    const float distance = HorizontalLength(d);
    if (!projectile) {
        return;
    }
    // A speed of 0 would make the flight last forever.
    const float flightTime = distance / speed;
    if (flightTime == 0.0f || !std::isfinite(flightTime)) {
        return;
    }
    Slot* free = nullptr;
    for (Slot& slot : slots_) {
        if (!slot.active) {
            free = &slot;
            break;
        }
    }
    if (!free) {
        return;
    }
    Slot& slot = *free;
    slot.active = 1;
    slot.projectile = projectile;
    slot.transform.position = *start;
    slot.transform.rotation.SetIdentity();
    projectile->SetCurrentSet(kFlightClip);
    projectile->PoseAtPlacement(slot.transform);
    slot.shadow = shadow;
    slot.shadowScale = shadowScale;
    slot.flightRamp.SetDuration(projectile->GetDuration());
    const float half = flightTime / 2.0f;
    slot.gravity = arc != 0.0f ? arc / (half * half) : 0.0f;
    Vector3MulScalar(slot.velocity, d, speed / distance);
    slot.velocity.z = (end->z - start->z) / flightTime + slot.gravity * flightTime / 2.0f;
    slot.elapsed = 0.0f;
    slot.damage = damage;
    Vector3 line;
    Vector3Subtract(line, *end, *start);
    slot.straightTime = std::sqrt(Vector3Dot(line, line)) / speed;
    slot.particle.Set(&slot.transform.position, static_cast<int32_t>(&slot - slots_.data()));
    slot.particle.SetCategory(kParticleCategory);
    slot.particle.SetCollideMask(collideMask);
    if (logic_) {
        logic_->Add(&slot.logicNode);
    }
    ++activeCount_;
}

void CProjectileSystem::Release(Slot& slot) {
    slot.active = 0;
    if (logic_) {
        logic_->Remove(&slot.logicNode);
    }
    --activeCount_;
}

void CProjectileSystem::ReleaseAll() {
    for (Slot& slot : slots_) {
        if (slot.active) {
            Release(slot);
        }
    }
    activeCount_ = 0;
}

void CProjectileSystem::PlayClip(Slot& slot, int32_t clip) {
    if (slot.projectile->GetPartSetCount() < clip) {
        return;
    }
    slot.projectile->SetCurrentSet(clip);
    if (animationHandler_) {
        animationHandler_->PlayCharacter(slot.projectile, &slot.transform, slot.projectile->GetDuration());
    }
}

void CProjectileSystem::Update(float dt) {
    for (Slot& slot : slots_) {
        if (!slot.active) {
            continue;
        }
        Vector3& position = slot.transform.position;
        GroundContact ground;
        const float at[2] = {position.x, position.y};
        const int32_t found = physics_ ? physics_->QueryGround(ground, at) : 0;
        if (found) {
            slot.groundZ = ground.hit.position.z;
        }
        if (!found || slot.groundZ > position.z) {
            PlayClip(slot, kImpactClip);
            Release(slot);
            continue;
        }
        slot.elapsed += dt;
        if (slot.elapsed > slot.straightTime + kOvertime) {
            Release(slot);
        }
        slot.velocity.z -= dt * slot.gravity;
        Vector3 step;
        Vector3MulScalar(step, slot.velocity, dt);
        Vector3AddInPlace(position, step);
        slot.particle.Update();
        slot.flightRamp.Advance(dt);
        slot.projectile->SetPhase(slot.flightRamp.GetPhase());
    }
}

void CProjectileSystem::Draw() {
    for (Slot& slot : slots_) {
        if (!slot.active) {
            continue;
        }
        const Vector3& position = slot.transform.position;
        slot.projectile->SetCurrentSet(kFlightClip);
        slot.projectile->PoseAtOffset(position);
        slot.projectile->DrawParts();
        if (!slot.shadow) {
            continue;
        }
        const float scale = slot.shadowScale / (1.0f + kShadowFalloff * (position.z - slot.groundZ));
        ObjectTransform placement{{position.x, position.y, slot.groundZ},
                                  {{scale, 0.0f, 0.0f, 0.0f, scale, 0.0f, 0.0f, 0.0f, scale}}};
        slot.shadow->PoseAtPlacement(placement);
        slot.shadow->DrawParts();
    }
}

void CProjectileSystem::Contact(const ContactRecord& contact) {
    Slot* hit = nullptr;
    for (Slot& slot : slots_) {
        if (contact.own == &slot.particle) {
            hit = &slot;
        }
    }
    if (!hit || !hit->active) {
        return;
    }
    Slot& slot = *hit;
    if (slot.damage != 0 && QueryAs<IRVActor>(contact.otherOwner, IRVActorId)) {
        DamageRecord damage;
        damage.amount = slot.damage;
        Vector3 direction{slot.velocity.x, slot.velocity.y, 0.0f};
        if (direction.x == 0.0f && direction.y == 0.0f) {
            direction = {0.0f, 0.0f, 1.0f};
        } else {
            Vector3Normalize(direction, direction);
        }
        Vector3MulScalar(damage.push, direction, static_cast<float>(slot.damage));
        damage.serial = actorManager_.Get() ? actorManager_.Get()->NextId() : 0;
        damage.touched = contact.other;
        damage.ignoreProtection = 1;
        contact.otherOwner->Receive(this, DamageMessage, reinterpret_cast<uintptr_t>(&damage), 0);
        // The receiver may have ended the flight (a scene change) meanwhile.
        if (!slot.active) {
            return;
        }
    }
    PlayClip(slot, kHitClip);
    Release(slot);
}
