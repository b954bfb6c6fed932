#pragma once

#include "foundation/math/BoundingBox.h"
#include "foundation/math/ObjectTransform.h"
#include "game/world/collision/AxisBoxCollD.h"
#include "game/world/collision/BoxCollD.h"
#include "game/world/collision/GroundSurface.h"
#include "game/world/physics/PhysicCollDElement.h"
#include "game/world/platform/PlatformRecord.h"
#include "game/world/scenery/SceneryActor.h"

#include <cstdint>
#include <string>

class IRVPhysicCollisionSystem;
class IRVScopeProxy;
class ObjectArena;

// The obstacle a platform adds to the physic collision system: an axis-aligned or oriented box over its
// placement, whose previous placement gives the platform's motion over the frame, with the record's ground
// surface. It is an obstacle only between Enter and Leave.
class CPlatformBox {
public:
    // Reads the box kind, extent and surface at those offsets of the level record and builds the surface's
    // characters; false with the reason when they do not fit.
    bool Bind(ByteView levelRecord, size_t boxKindOffset, size_t extentOffset, size_t surfaceOffset,
              ObjectArena& arena, std::string& error);
    // Links the surface's characters and attaches the box to the placements; a platform that does not move
    // passes its placement twice.
    void Link(IRVScopeProxy* resolver, IRVClient* owner, const ObjectTransform* placement,
              const ObjectTransform* previous);

    void Enter();
    void Leave();
    // Enters on ActorActivateMessage and leaves on ActorDeactivateMessage; false for any other message.
    bool ReceiveActivity(uint32_t message);

    BoundingBox& GetExtent() { return extent_; }
    const ICollD* GetDescriptor() const { return element_.descriptor; }
    const GroundSurface& GetSurface() const { return surface_; }

private:
    int32_t kind_ = -1;
    BoundingBox extent_{};
    GroundSurface surface_;
    CAnimatedAxisBoxCollD axisBox_;
    CAnimatedBoxCollD box_;
    CPhysicCollDElement element_;
    IRVPhysicCollisionSystem* physics_ = nullptr;
};

// Builds a platform class over its record with its box; null with the reason when they do not fit.
template <typename T>
T* BuildPlatform(const ResourceConstruction& construction, const PlatformLayout& layout, std::string& error,
                 const char* what) {
    T* platform = BuildScenery<T>(construction, layout.size, error, what);
    if (platform && !platform->GetBox().Bind(construction.record, layout.boxKindOffset, layout.extentOffset,
                                             layout.surfaceOffset, *construction.arena, error)) {
        return nullptr;
    }
    return platform;
}
