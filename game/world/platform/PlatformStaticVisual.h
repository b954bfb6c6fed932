/*
 * Pairs a path-following ornament with a collision box through two placements, the inherited
 * current one and the one from before the last step.
 */
#pragma once

#include "game/world/platform/PlatformBox.h"
#include "game/world/scenery/OrnamentalStaticVisual.h"

// A platform that moves along its path, drawn at phase 0 (class id 10409).
class CPlatformStaticVisual final : public COrnamentalStaticVisual {
public:
    static CPlatformStaticVisual* Build(const ResourceConstruction& construction, std::string& error);

    CPlatformStaticVisual(ByteView record, uint32_t key)
        : COrnamentalStaticVisual(record, key, platform_static_visual_record::kLayout.ornament),
          carryOverWrap_(record.I32(platform_static_visual_record::kLayout.carryOverWrapOffset)) {}

    void Link(const ResourceConstruction& construction) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    ActorKind GetKind() override { return ActorKind::PlatformStaticVisual; }

    CPlatformBox& GetBox() { return box_; }

private:
    // Zero cancels the motion of a frame in which the path wraps; other values let it count.
    int32_t carryOverWrap_;
    // Link gives its address to the box, so updates change it in place.
    ObjectTransform previous_{};
    CPlatformBox box_;
};
