#pragma once

#include "game/world/player/MainBehaviourBase.h"

// A behaviour on the ground: it keeps the player on the ground while a drop stays within its step-down
// height and hands over to its fall behaviour when the ground falls away further.
class CMainBehaviourOnGround : public CMainBehaviourBase {
public:
    explicit CMainBehaviourOnGround(ByteView record);

    void Link(const ResourceConstruction& construction) override;
    void Enter(CMainActor* player) override;
    void Update(float seconds, int32_t ticks) override;

protected:
    float grip_;

private:
    uint32_t fallReference_;
    float stepDownHeight_;
    IMainBehaviour* fall_ = nullptr;
};
