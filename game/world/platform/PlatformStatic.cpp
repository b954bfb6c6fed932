/*
 * Joins a static ornament to a collision box, with activation messages consumed by the box and the
 * others left to the ornament.
 */
#include "game/world/platform/PlatformStatic.h"

CPlatformStatic* CPlatformStatic::Build(const ResourceConstruction& construction, std::string& error) {
    return BuildPlatform<CPlatformStatic>(construction, platform_static_record::kLayout, error,
                                          "static platform");
}

void CPlatformStatic::Link(const ResourceConstruction& construction) {
    LinkScenery(construction.resolver);
    // Passing one placement for both roles keeps the motion over a frame at zero.
    box_.Link(construction.resolver, this, &placement_, &placement_);
    Schedule(false);
}

uintptr_t CPlatformStatic::Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) {
    return box_.ReceiveActivity(message) ? 0 : COrnamentalStatic::Receive(sender, message, p1, p2);
}
