#pragma once

#include "core/resource/ResourceObject.h"
#include "game/world/factory/GameClassIds.h"

#include <cstddef>
#include <span>
#include <string>

using GameObjectBuilder = CResourceObject* (*)(const ResourceConstruction& construction, std::string& error);

struct GameClassEntry {
    GameClassId id;
    // Null for the id that is accepted without an object.
    const char* className;
    // Null while the class is not built yet, and for the classes the factory's class builder builds.
    GameObjectBuilder build;
};

// The whole class-id table, in ascending id order.
std::span<const GameClassEntry> GetGameClassTable();

// The entry of a type code, or null when the code is no class id of the game.
const GameClassEntry* FindGameClass(int16_t typeCode);
