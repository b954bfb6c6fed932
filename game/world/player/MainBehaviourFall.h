#pragma once

#include "game/world/player/MainBehaviourBase.h"

#include <string>

// Falling (class id 10002): gravity up to a largest falling speed, steering in the air by its grip, and
// landing by the stick and the speed on reaching the ground.
class CMainBehaviourFall : public CMainBehaviourBase {
public:
    static CMainBehaviourFall* Build(const ResourceConstruction& construction, std::string& error);

    explicit CMainBehaviourFall(ByteView record);

    void Link(const ResourceConstruction& construction) override;
    void Enter(CMainActor* player) override;
    void HandleInput() override;
    void Update(float seconds, int32_t ticks) override;
    void Bounce(Vector3 velocity) override;

    // Units per tick per tick.
    float GetGravity() const { return gravity_; }

protected:
    float gravity_;

private:
    void Land();

    float grip_;
    float fallSpeed_;
    float turnRate_;
    float acceleration_;
    float deceleration_;
    uint32_t landingEventReference_;
    uint32_t afterAnimationReference_;
    uint32_t landStillReference_;
    uint32_t landSlowReference_;
    uint32_t landFastReference_;
    uint32_t bounceReference_;
    IRVClient* landingEvent_ = nullptr;
    IMainBehaviour* afterAnimation_ = nullptr;
    IMainBehaviour* landStill_ = nullptr;
    IMainBehaviour* landSlow_ = nullptr;
    IMainBehaviour* landFast_ = nullptr;
    IMainBehaviour* bounce_ = nullptr;
};
