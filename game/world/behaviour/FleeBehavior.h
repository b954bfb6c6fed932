#pragma once

#include "game/world/behaviour/AbsBehavior.h"
#include "game/world/behaviour/BehaviorMotion.h"

#include <string>

class IRVActor;

// Runs away from a threat inside a circular area, sliding around the rim instead of leaving it, and with a
// positive inner ratio staying out of the inner circle (class id 10309).
class CFleeBehavior final : public CAbsBehavior {
public:
    static CFleeBehavior* Build(const ResourceConstruction& construction, std::string& error);
    explicit CFleeBehavior(const ResourceConstruction& construction);

    using CAbsBehavior::Link;
    void Link() override;
    void Begin(IBehaviorActor* actor) override;
    void Update(float dt) override;
    void PostUpdate(float) override {}
    // Draws the character whatever the animation index.
    void Draw() override;

    float GetHeading() const { return heading_; }
    const Vector3& GetCentre() const { return centre_; }
    float GetRadius() const { return radius_; }

private:
    // The heading the actor wants: away from the threat, bent toward the rim's tangent.
    float DesiredHeading(const Vector3& threat, const Vector3& d) const;
    // Puts the actor back inside the area (and out of the inner circle); raises the left-the-box event when
    // it was outside the rim.
    void KeepInArea();

    uint32_t threatReference_;
    float areaMin_[2];
    float areaMax_[2];
    uint32_t anchorReference_;
    float speeds_[3];
    float halfTurnSpeed_;
    HeadingRates rates_;
    float farDistance_;
    float nearDistance_;
    float innerRatio_;
    IRVActor* threat_ = nullptr;
    float speed_ = 0.0f;
    float heading_ = 0.0f;
    Vector3 centre_{};
    float radius_ = 0.0f;
};
