#pragma once

#include "foundation/math/Vector3.h"
#include "game/world/behaviour/AbsBehavior.h"
#include "game/world/behaviour/BehaviorMotion.h"

#include <string>

class IRVActor;
class ITransformation;

// Moves the actor over the ground toward a goal: turns its heading toward the goal at a rate that grows with
// the heading error, moves it forward at a speed that drops while it turns, keeps it inside an anchor box
// and raises the far, near and left-the-box events its state listens to. Distances are |dx| + |dy|.
class CAbsTrackingBehavior : public CAbsBehavior {
public:
    using CAbsBehavior::Link;
    void Link() override;
    void Begin(IBehaviorActor* actor) override;
    void PostUpdate(float) override {}
    void Draw() override { DrawCharacter(); }
    virtual void Track(const Vector3& goal, float speed, float dt);

    float GetHeading() const { return heading_; }

protected:
    explicit CAbsTrackingBehavior(const ResourceConstruction& construction);
    IRVActor* GetTarget() const { return target_; }

private:
    // Puts the actor back on the anchor box's edge when it left the box; true when it did.
    bool KeepInAnchorBox();

    uint32_t targetReference_;
    float boxMin_[2];
    float boxMax_[2];
    uint32_t anchorReference_;
    float halfTurnSpeed_;
    HeadingRates rates_;
    float farDistance_;
    float nearDistance_;
    IRVActor* target_ = nullptr;
    ITransformation* anchor_ = nullptr;
    Vector3 anchorPosition_{};
    float heading_ = 0.0f;
};

// Tracks a target actor (class id 10303).
class CFollowBehavior final : public CAbsTrackingBehavior {
public:
    static CFollowBehavior* Build(const ResourceConstruction& construction, std::string& error);
    explicit CFollowBehavior(const ResourceConstruction& construction);

    using CAbsBehavior::Link;
    void Link() override;
    void Update(float dt) override;

private:
    float speeds_[3];
    float speed_ = 0.0f;
};

// Keeps itself between a guarded actor and the target (class id 10304): chases the target while it is
// nearer the guarded actor than the target and on the line toward it, else returns.
class CGuardBehavior final : public CAbsTrackingBehavior {
public:
    static CGuardBehavior* Build(const ResourceConstruction& construction, std::string& error);
    explicit CGuardBehavior(const ResourceConstruction& construction);

    using CAbsBehavior::Link;
    void Link() override;
    void Update(float dt) override;

private:
    uint32_t guardedReference_;
    float chaseSpeeds_[3];
    float returnSpeeds_[3];
    float guardDistance_;
    float alignmentLimit_;
    IRVActor* guarded_ = nullptr;
    float chaseSpeed_ = 0.0f;
    float returnSpeed_ = 0.0f;
};
