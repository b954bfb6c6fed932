/*
 * Builds a ground segment over its stored record and keeps its collision quadtree entered in the
 * physic collision system while the segment lives. Build binds the surface table, Link resolves
 * those surfaces and enters one element for them, and the destructor takes the element out again.
 */
#include "game/world/ground/GroundSegment.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "foundation/util/Trace.h"
#include "game/world/ground/SurfaceCharacters.h"
#include "game/world/message/GameIds.h"
#include "game/world/physics/PhysicCollisionSystem.h"
#include "graphics/camera/Visual.h"

namespace record = ground_segment_record;

CGroundSegment* CGroundSegment::Build(const ResourceConstruction& construction, std::string& error) {
    CGroundSegment* segment =
        BuildScenery<CGroundSegment>(construction, record::kSize, error, "ground segment");
    // Surfaces lie back to back from 0x90 at 44 bytes each: surface 1 starts at byte 188 and
    // surface 19 ends at 1024, inside the 1124-byte record.
    for (size_t i = 0; segment && i < record::kSurfaceCount; ++i) {
        if (!BindGroundSurface(construction.record,
                               record::kSurfaceTableOffset + i * GroundSurfaceRecord::kSize,
                               *construction.arena, segment->surfaces_[i], error)) {
            return nullptr;
        }
    }
    return segment;
}

CGroundSegment::~CGroundSegment() {
    // Set only after Add, so a segment that found no quadtree or no system never touches the null
    // physics_.
    if (entered_) {
        physics_->Remove(&element_);
    }
}

// The ground set takes five quadtrees at most and refuses a sixth with a trace; that segment then carries
// nothing.
void CGroundSegment::Link(const ResourceConstruction& construction) {
    COrnamentalFixed::Link(construction);
    for (GroundSurface& surface : surfaces_) {
        LinkGroundSurface(surface, construction.resolver);
    }
    const I3DCollisionObject* ground = GetVisual() ? GetVisual()->GetCollisionObject() : nullptr;
    if (!ground) {
        Trace("CGroundSegment: the visual has no collision quadtree\n");
        return;
    }
    quadTree_.Init(GetPath(), ground, surfaces_);
    // The system is given the address of a member that points back into this segment, so the
    // segment must not move while entered.
    element_.descriptor = &quadTree_;
    element_.owner = this;
    physics_ = GetInterfaceAs<IRVPhysicCollisionSystem>(PhysicCollisionSystemId, IRVPhysicCollisionSystemId);
    if (physics_) {
        physics_->Add(&element_);
        entered_ = true;
    }
}
