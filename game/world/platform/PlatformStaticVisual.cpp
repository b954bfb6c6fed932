/*
 * Moves a platform along its path and records where it stood before each step, which gives the box
 * its motion over the frame. Only the path is followed on an update; messages other than activity
 * and update go to the base class.
 */
#include "game/world/platform/PlatformStaticVisual.h"

#include "game/world/message/GameMessages.h"

CPlatformStaticVisual* CPlatformStaticVisual::Build(const ResourceConstruction& construction,
                                                    std::string& error) {
    return BuildPlatform<CPlatformStaticVisual>(construction, platform_static_visual_record::kLayout, error,
                                                "static visual platform");
}

void CPlatformStaticVisual::Link(const ResourceConstruction& construction) {
    LinkScenery(construction.resolver);
    box_.Link(construction.resolver, this, &placement_, &previous_);
    // Starts both placements equal, so there is no motion before the first update.
    previous_ = placement_;
    Schedule(false);
}

uintptr_t CPlatformStaticVisual::Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) {
    if (box_.ReceiveActivity(message)) {
        return 0;
    }
    if (message != ActorUpdateMessage) {
        return COrnamentalStaticVisual::Receive(sender, message, p1, p2);
    }
    previous_ = placement_;
    FollowPath(Seconds(p1));
    // A wrap is a jump, not travel, so its motion is cancelled unless carry-over is set.
    if (carryOverWrap_ == 0 && pathRamp_.HasOverflowed()) {
        previous_ = placement_;
    }
    return 0;
}
