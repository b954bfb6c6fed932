/*
 * Scenery that moves without animating: updates carry it along its path and draws use phase 0. The
 * path phase that FollowPath advances also decides, inside Draw, whether it is visible.
 */
#include "game/world/scenery/OrnamentalStaticVisual.h"

#include "game/world/message/GameMessages.h"

COrnamentalStaticVisual* COrnamentalStaticVisual::Build(const ResourceConstruction& construction,
                                                        std::string& error) {
    return BuildScenery<COrnamentalStaticVisual>(construction, ornamental_static_visual_record::kLayout.size,
                                                 error, "static visual ornamental");
}

uintptr_t COrnamentalStaticVisual::Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) {
    if (message == ActorUpdateMessage) {
        FollowPath(Seconds(p1));
    } else if (message == ActorDrawMessage) {
        Draw(0.0f);
    }
    return 0;
}
