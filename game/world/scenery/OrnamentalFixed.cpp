/*
 * Scenery that stays where linking placed it. Updates only advance the animation ramp, a draw
 * shows the visual at the phase reached, and other messages are ignored.
 */
#include "game/world/scenery/OrnamentalFixed.h"

#include "game/world/message/GameMessages.h"

COrnamentalFixed* COrnamentalFixed::Build(const ResourceConstruction& construction, std::string& error) {
    return BuildScenery<COrnamentalFixed>(construction, ornamental_fixed_record::kLayout.size, error,
                                          "fixed ornamental");
}

uintptr_t COrnamentalFixed::Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) {
    if (message == ActorUpdateMessage) {
        animation_.Advance(Seconds(p1));
    } else if (message == ActorDrawMessage) {
        Draw(animation_.GetPhase());
    }
    return 0;
}
