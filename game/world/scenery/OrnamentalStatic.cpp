/*
 * Scenery with neither motion nor animation: it reacts to the draw message alone, so its placement
 * remains the one taken when it was linked.
 */
#include "game/world/scenery/OrnamentalStatic.h"

#include "game/world/message/GameMessages.h"

COrnamentalStatic* COrnamentalStatic::Build(const ResourceConstruction& construction, std::string& error) {
    return BuildScenery<COrnamentalStatic>(construction, ornamental_static_record::kLayout.size, error,
                                           "static ornamental");
}

uintptr_t COrnamentalStatic::Receive(IRVUnknown*, uint32_t message, uintptr_t, uintptr_t) {
    if (message == ActorDrawMessage) {
        Draw(0.0f);
    }
    return 0;
}
