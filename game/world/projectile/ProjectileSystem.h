#pragma once

#include "core/component/Interfaces.h"
#include "core/component/ServerRegistration.h"
#include "foundation/math/ObjectTransform.h"
#include "game/world/actor/ActorManagerClientInfo.h"
#include "game/world/collision/LogicCollDescInfo.h"
#include "game/world/collision/ParticleCollD.h"
#include "graphics/PhaseRamp.h"

#include <array>
#include <cstdint>

class CCharacter;
class IRVActorManager;
class IRVAnimationHandler;
class IRVLogicCollisionSystem;
class IRVPhysicCollisionSystem;
class IRVScopeManager;
struct ContactRecord;

// Flies every thrown or shot object of a level.
class IRVProjectileSystem : public IRVClient {
public:
    // Flies the projectile from start to end at speed (units per second) on an arc that rises arc / 2 above
    // the straight line at mid-flight, hitting what its collide mask names for damage. Nothing is launched
    // when all slots fly, when the points have no horizontal distance or when the speed is 0.
    virtual void Fire(CCharacter* projectile, const Vector3* start, const Vector3* end, float speed,
                      float arc, int32_t damage, uint32_t collideMask, CCharacter* shadow,
                      float shadowScale) = 0;
};

// Five projectile slots on ballistic paths. Each projectile follows the ground under it for a blob shadow,
// ends on the ground, on a hit (reported by the logic collision system through its particle) or 3 seconds
// after its straight-line time, and plays its hit or impact clip through the animation handler.
class CProjectileSystem final : public IRVProjectileSystem {
public:
    static constexpr int32_t kSlotCount = 5;
    static constexpr uint32_t kParticleCategory = 0x4000;
    static constexpr int16_t kSchedulingPriority = 20;
    // A flight ends this long after its straight-line time.
    static constexpr float kOvertime = 3.0f;
    // Clips of a projectile character.
    static constexpr int32_t kFlightClip = 0;
    static constexpr int32_t kHitClip = 1;
    static constexpr int32_t kImpactClip = 2;
    // The shadow shrinks by this much per unit of height above the ground.
    static constexpr float kShadowFalloff = 0.0045f;

    CProjectileSystem();
    ~CProjectileSystem() override;
    CProjectileSystem(const CProjectileSystem&) = delete;
    CProjectileSystem& operator=(const CProjectileSystem&) = delete;

    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    void Fire(CCharacter* projectile, const Vector3* start, const Vector3* end, float speed, float arc,
              int32_t damage, uint32_t collideMask, CCharacter* shadow, float shadowScale) override;

    // Read access for tests.
    int32_t GetActiveCount() const { return activeCount_; }
    bool IsFlying(int32_t slot) const { return slots_[static_cast<size_t>(slot)].active != 0; }
    const Vector3& GetPosition(int32_t slot) const {
        return slots_[static_cast<size_t>(slot)].transform.position;
    }
    const Vector3& GetVelocity(int32_t slot) const { return slots_[static_cast<size_t>(slot)].velocity; }
    float GetGravity(int32_t slot) const { return slots_[static_cast<size_t>(slot)].gravity; }

private:
    struct Slot {
        int32_t active = 0;
        CCharacter* projectile = nullptr;
        CCharacter* shadow = nullptr;
        float shadowScale = 0.0f;
        ObjectTransform transform{};
        Vector3 velocity{};
        float elapsed = 0.0f;
        float gravity = 0.0f;
        int32_t damage = 0;
        float straightTime = 0.0f;
        float groundZ = 0.0f;
        CParticleCollD particle;
        CLogicCollDescInfo logicNode;
        CPhaseRamp flightRamp;
    };

    void Start();
    void Update(float dt);
    void Draw();
    void Contact(const ContactRecord& contact);
    void Release(Slot& slot);
    void ReleaseAll();
    // Plays the clip of the projectile once at its place (its current clip when it has no such clip).
    void PlayClip(Slot& slot, int32_t clip);

    CActorManagerClientInfo clientInfo_;
    std::array<Slot, kSlotCount> slots_;
    int32_t activeCount_ = 0;
    IRVPhysicCollisionSystem* physics_ = nullptr;
    IRVLogicCollisionSystem* logic_ = nullptr;
    IRVAnimationHandler* animationHandler_ = nullptr;
    ServerRegistration<IRVScopeManager> scopeManager_;
    ServerRegistration<IRVActorManager> actorManager_;
};
