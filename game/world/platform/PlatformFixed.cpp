/*
 * Joins a fixed ornament to a collision box: activation messages stop at the box and the others
 * reach the ornament.
 */
#include "game/world/platform/PlatformFixed.h"

CPlatformFixed* CPlatformFixed::Build(const ResourceConstruction& construction, std::string& error) {
    return BuildPlatform<CPlatformFixed>(construction, platform_fixed_record::kLayout, error,
                                         "fixed platform");
}

void CPlatformFixed::Link(const ResourceConstruction& construction) {
    LinkScenery(construction.resolver);
    // The same placement serves as current and previous, so the box reports no motion.
    box_.Link(construction.resolver, this, &placement_, &placement_);
    Schedule(false);
}

uintptr_t CPlatformFixed::Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) {
    return box_.ReceiveActivity(message) ? 0 : COrnamentalFixed::Receive(sender, message, p1, p2);
}
