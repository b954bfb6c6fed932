#pragma once

#include "game/world/factory/GameResourceFactory.h"

// Builds the front end's classes of the game's class-id table: the score panel, the race panel and the race
// starter.
class CFrontClassBuilder final : public IGameClassBuilder {
public:
    bool Builds(GameClassId id) const override;
    CResourceObject* Build(GameClassId id, const ResourceConstruction& construction,
                           std::string& error) override;
};
