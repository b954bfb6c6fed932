/*
 * Keeps one block map per arena in a process-wide table keyed by the arena's address, and counts
 * down the check budget of each map.
 */
#include "graphics/mesh/MeshBlockMap.h"

#include "foundation/util/ObjectArena.h"

namespace {

std::unordered_map<const ObjectArena*, CMeshBlockMap*>& Maps() {
    static std::unordered_map<const ObjectArena*, CMeshBlockMap*> maps;
    return maps;
}

} // namespace

CMeshBlockMap& CMeshBlockMap::Of(ObjectArena& arena) {
    auto& maps = Maps();
    const auto it = maps.find(&arena);
    if (it != maps.end()) {
        return *it->second;
    }
    CMeshBlockMap* map = arena.Make<CMeshBlockMap>(&arena);
    maps.emplace(&arena, map);
    return *map;
}

bool CMeshBlockMap::Spend(uint64_t count) {
    // Comparing before subtracting keeps the unsigned budget from wrapping round to a huge value.
    if (count > checksLeft_) {
        return false;
    }
    checksLeft_ -= count;
    return true;
}

CMeshBlockMap::~CMeshBlockMap() {
    // Without this, a later arena at the same address would be given the destroyed map.
    Maps().erase(arena_);
}
