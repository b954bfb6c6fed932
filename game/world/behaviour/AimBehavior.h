/*
 * Declares a behaviour that adds target leading to the common base. Its stored settings are read
 * at construction, while the target pointer and the speed in use are filled by Link.
 */
#pragma once

#include "game/world/behaviour/AbsBehavior.h"
#include "game/world/behaviour/BehaviorMotion.h"

#include <string>

class IRVActor;

// Turns the actor in place toward where its target will be when a shot arrives (class id 10305).
class CAimBehavior final : public CAbsBehavior {
public:
    static CAimBehavior* Build(const ResourceConstruction& construction, std::string& error);
    explicit CAimBehavior(const ResourceConstruction& construction);

    using CAbsBehavior::Link;
    void Link() override;
    void Begin(IBehaviorActor* actor) override;
    void Update(float dt) override;
    void PostUpdate(float) override {}
    void Draw() override { DrawCharacter(); }

    float GetHeading() const { return facing_.heading; }

private:
    uint32_t targetReference_;
    HeadingRates rates_;
    // One speed per difficulty; 0 turns leading off for that difficulty.
    float projectileSpeeds_[3];
    float farDistance_;
    float nearDistance_;
    // Null until the first Begin links the behaviour.
    IRVActor* target_ = nullptr;
    float projectileSpeed_ = 0.0f;
    TargetFacing facing_;
};
