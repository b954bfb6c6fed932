/*
 * Moves an ornament while keeping its placement from before each update, so that the two together
 * give the box its motion over the frame. Activation messages go to the box, updates are handled
 * here and the rest passes to the ornament.
 */
#include "game/world/platform/Platform.h"

#include "game/world/message/GameMessages.h"

CPlatform* CPlatform::Build(const ResourceConstruction& construction, std::string& error) {
    return BuildPlatform<CPlatform>(construction, platform_record::kLayout, error, "platform");
}

void CPlatform::Link(const ResourceConstruction& construction) {
    ResolveOwner(construction.resolver);
    LinkScenery(construction.resolver);
    box_.Link(construction.resolver, this, &placement_, &previous_);
    previous_ = placement_;
    Schedule(true);
}

uintptr_t CPlatform::Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) {
    if (box_.ReceiveActivity(message)) {
        return 0;
    }
    if (message != ActorUpdateMessage) {
        return COrnamental::Receive(sender, message, p1, p2);
    }
    previous_ = placement_;
    Update(Seconds(p1));
    // Equal placements make the jump of a path wrap count as no motion, so it carries nothing.
    if (!IsDetached() && carryOverWrap_ == 0 && pathRamp_.HasOverflowed()) {
        previous_ = placement_;
    }
    return 0;
}
