#pragma once

#include "game/world/behaviour/AbsBehavior.h"
#include "game/world/behaviour/BehaviorMotion.h"

#include <string>

class CCharacterVisual;
class IRVActor;
class IRVProjectileSystem;

// Turns the actor on the spot toward its target, leading the target's motion, and fires one projectile per
// animation cycle when the animation passes the shot phase (class id 10306).
class CShootBehavior final : public CAbsBehavior {
public:
    static CShootBehavior* Build(const ResourceConstruction& construction, std::string& error);
    explicit CShootBehavior(const ResourceConstruction& construction);

    using CAbsBehavior::Link;
    void Link() override;
    void Begin(IBehaviorActor* actor) override;
    void Update(float dt) override;
    void PostUpdate(float) override {}
    void Draw() override { DrawCharacter(); }

    float GetHeading() const { return facing_.heading; }
    bool HasShot() const { return shot_; }

private:
    // Fires at the aim point from the shot bone, when the projectile, the system and the bone are there.
    void Fire(const Vector3& aimPoint);

    uint32_t targetReference_;
    uint32_t projectileReference_;
    HeadingRates rates_;
    float projectileSpeeds_[3];
    float shotPhase_;
    float farDistance_;
    float nearDistance_;
    int32_t bone_;
    float aimHeight_;
    float arc_;
    IRVActor* target_ = nullptr;
    CCharacterVisual* projectile_ = nullptr;
    IRVProjectileSystem* projectileSystem_ = nullptr;
    float projectileSpeed_ = 0.0f;
    TargetFacing facing_;
    bool shot_ = false;
};
