#pragma once

#include "core/component/AbsClient.h"
#include "core/resource/ResourceObject.h"

#include <cstdint>
#include <string>

class CCharacter;
class IRVActor;

// Fires a projectile from the actor that set it off (or from a part of its character) at the target set for
// the shot, or straight ahead (class id 10206).
class CEventCreateProjectile final : public CAbsClient, public CResourceObject {
public:
    static constexpr float kSpeed = 1000.0f;
    // How far ahead a shot without a target aims.
    static constexpr float kUntargetedRange = 2000.0f;

    // Null with the reason when the record or its characters do not fit; the projectile is required.
    static CEventCreateProjectile* Build(const ResourceConstruction& construction, std::string& error);

    CEventCreateProjectile(ByteView record, CCharacter* projectile, CCharacter* shadow);

    void Link(const ResourceConstruction& construction) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    // The actor at which the next shot is fired; cleared by the shot.
    void SetTarget(IRVActor* target) { target_ = target; }
    IRVActor* GetTarget() const { return target_; }

private:
    void Fire(IRVActor& shooter);

    CCharacter* projectile_;
    CCharacter* shadow_;
    int32_t part_;
    float targetHeight_;
    uint32_t collideMask_;
    IRVActor* target_ = nullptr;
    float speed_ = kSpeed;
    float apex_ = 0.0f;
    int32_t damage_ = 1;
};
