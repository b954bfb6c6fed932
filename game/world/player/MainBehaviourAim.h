#pragma once

#include "game/world/collision/BoxCollD.h"
#include "game/world/collision/LogicCollDescInfo.h"
#include "game/world/player/MainBehaviourOnGround.h"

#include <string>

class CEventCreateProjectile;
class IRVActor;
class IRVLogicCollisionSystem;
struct ContactRecord;

// Aiming on the spot (class id 10005): turns with the stick without moving and finds, through an aim box
// ahead of the player, the nearest target within about 25.8 degrees of straight ahead; on leaving it hands
// that target to its projectile event.
class CMainBehaviourAim final : public CMainBehaviourOnGround {
public:
    static constexpr uint32_t kAimCategory = 0x4000;
    static constexpr uint32_t kAimCollideMask = 8;
    static constexpr float kNoTarget = 500000.0f;
    // A target counts while (forward . direction to it + 1) / 2 stays below this.
    static constexpr float kAimCone = 0.05f;

    static CMainBehaviourAim* Build(const ResourceConstruction& construction, std::string& error);

    explicit CMainBehaviourAim(ByteView record);

    void Link(const ResourceConstruction& construction) override;
    // ContactMessage from the aim box; answers 0.
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    void Enter(CMainActor* player) override;
    void Leave() override;
    void Update(float seconds, int32_t ticks) override;

    IRVActor* GetBestTarget() const { return bestTarget_; }
    const ICollD& GetAimBox() const { return aimBox_; }

private:
    void Consider(const ContactRecord& contact);
    void ForgetTarget();

    float turnRate_;
    uint32_t projectileEventReference_;
    CEventCreateProjectile* projectileEvent_ = nullptr;
    IRVActor* bestTarget_ = nullptr;
    float bestDistance_ = kNoTarget;
    BoundingBox aimExtent_{{-200.0f, -3000.0f, -800.0f}, {200.0f, 0.0f, 800.0f}};
    CBoxCollD aimBox_;
    CLogicCollDescInfo aimNode_;
    IRVLogicCollisionSystem* logic_ = nullptr;
};
