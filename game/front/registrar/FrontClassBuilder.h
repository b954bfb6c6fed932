#pragma once

#include "game/world/factory/GameResourceFactory.h"

namespace platform {
class WindowSystem;
}

// Builds the front end's classes of the game's class-id table for the game factory (scene controller, movie
// player, menus, panels); the scene controller gets the main window, on which it posts the quit request.
class CFrontClassBuilder final : public IGameClassBuilder {
public:
    explicit CFrontClassBuilder(platform::WindowSystem& windows) : windows_(windows) {}

    bool Builds(GameClassId id) const override;
    CResourceObject* Build(GameClassId id, const ResourceConstruction& construction,
                           std::string& error) override;

private:
    platform::WindowSystem& windows_;
};
