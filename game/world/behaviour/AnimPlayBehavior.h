#pragma once

#include "game/world/behaviour/AbsBehavior.h"

#include <string>

// Keeps the actor's character placed and drawn while its animation plays (class id 10307).
class CAnimPlayBehavior final : public CAbsBehavior {
public:
    static CAnimPlayBehavior* Build(const ResourceConstruction& construction, std::string& error);
    explicit CAnimPlayBehavior(const ResourceConstruction& construction) : CAbsBehavior(construction) {}

    void Update(float dt) override;
    void PostUpdate(float) override {}
    void Draw() override { DrawCharacter(); }
};
