#pragma once

#include "game/world/collision/GroundSurface.h"
#include "game/world/collision/QuadTreeCollD.h"
#include "game/world/ground/GroundSegmentRecord.h"
#include "game/world/physics/PhysicCollDElement.h"
#include "game/world/scenery/OrnamentalFixed.h"

#include <array>

class IRVPhysicCollisionSystem;

// A piece of walkable ground: fixed scenery whose mesh's collision quadtree is in the physic collision
// system's ground set from its linking to its destruction, whatever its activity window (class id 10400).
class CGroundSegment final : public COrnamentalFixed {
public:
    static CGroundSegment* Build(const ResourceConstruction& construction, std::string& error);

    CGroundSegment(ByteView record, uint32_t key) : COrnamentalFixed(record, key) {}
    ~CGroundSegment() override;

    void Link(const ResourceConstruction& construction) override;
    ActorKind GetKind() override { return ActorKind::GroundSegment; }

    const ICollD& GetQuadTree() const { return quadTree_; }
    const GroundSurface& GetSurface(size_t index) const { return surfaces_[index]; }

private:
    std::array<GroundSurface, ground_segment_record::kSurfaceCount> surfaces_{};
    CQuadTreeCollD quadTree_;
    CPhysicCollDElement element_;
    IRVPhysicCollisionSystem* physics_ = nullptr;
    bool entered_ = false;
};
