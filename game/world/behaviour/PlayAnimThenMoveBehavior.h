#pragma once

#include "game/world/behaviour/AbsBehavior.h"

#include <string>

// For an animation that carries the character away from its spot (class id 10310): the actor stays where
// the state began while the character is drawn there; leaving the state moves the actor by the stored offset
// turned by its rotation, in full when the animation reached its end, else in proportion to its phase.
class CPlayAnimThenMoveBehavior final : public CAbsBehavior {
public:
    static CPlayAnimThenMoveBehavior* Build(const ResourceConstruction& construction, std::string& error);
    explicit CPlayAnimThenMoveBehavior(const ResourceConstruction& construction);

    void Begin(IBehaviorActor* actor) override;
    void End() override;
    void Update(float dt) override;
    void PostUpdate(float) override {}
    void Draw() override { DrawCharacter(); }

private:
    Vector3 offset_;
    Vector3 start_{};
};
