#pragma once

#include "game/world/behaviour/AbsBehavior.h"

#include <string>

class ITransformation;

// Carries the actor along a path while the state is current (class id 10308): the actor's placement ramp
// advances with time and the actor takes the path's transform at its phase. At the end of the path it loops,
// or, when the state listens to the spline-ended event, stops there and raises it.
class CSplinePlayBehavior final : public CAbsBehavior {
public:
    static CSplinePlayBehavior* Build(const ResourceConstruction& construction, std::string& error);
    explicit CSplinePlayBehavior(const ResourceConstruction& construction);

    using CAbsBehavior::Link;
    // Also puts the actor at the start of the path.
    void Link() override;
    void Begin(IBehaviorActor* actor) override;
    void Update(float dt) override;
    void PostUpdate(float) override {}
    void Draw() override { DrawCharacter(); }

private:
    float StartPhase() const { return pathTime_ < 0.0f ? 1.0f : 0.0f; }
    // The actor at the path's transform at the placement ramp's phase.
    void Place();

    float pathTime_;
    int32_t restartFlag_;
    uint32_t pathReference_;
    ITransformation* path_ = nullptr;
};
