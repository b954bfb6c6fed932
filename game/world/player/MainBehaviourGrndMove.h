#pragma once

#include "game/world/player/MainBehaviourOnGround.h"

#include <string>

// Walking and running (class id 10004): moves along the heading at the stick's speed and hands over by
// speed band, at the end of an animation cycle, and when the stick is released.
class CMainBehaviourGrndMove final : public CMainBehaviourOnGround {
public:
    static CMainBehaviourGrndMove* Build(const ResourceConstruction& construction, std::string& error);

    explicit CMainBehaviourGrndMove(ByteView record);

    void Link(const ResourceConstruction& construction) override;
    void Enter(CMainActor* player) override;
    void HandleInput() override;
    void Update(float seconds, int32_t ticks) override;

    // Units per tick.
    float GetUpperSpeed() const { return upperSpeed_; }
    float GetLowerSpeed() const { return lowerSpeed_; }

private:
    void AdvanceCycle(float seconds, int32_t ticks);

    float upperSpeed_;
    float lowerSpeed_;
    float turnRate_;
    float acceleration_;
    float deceleration_;
    uint32_t releaseReference_;
    uint32_t fasterReference_;
    uint32_t slowerReference_;
    uint32_t cycleIdleReference_;
    uint32_t cycleSlowReference_;
    uint32_t cycleFastReference_;
    IMainBehaviour* release_ = nullptr;
    IMainBehaviour* faster_ = nullptr;
    IMainBehaviour* slower_ = nullptr;
    IMainBehaviour* cycleIdle_ = nullptr;
    IMainBehaviour* cycleSlow_ = nullptr;
    IMainBehaviour* cycleFast_ = nullptr;
};
