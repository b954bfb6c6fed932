/*
 * Turns the box data of a level record into an obstacle that can be added to and removed from the
 * physic collision system. Bind must succeed first, then Link picks the descriptor and finds the
 * system, and only after that do the activity messages have an effect. Both box shapes share one
 * extent and one ground surface.
 */
#include "game/world/platform/PlatformBox.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "game/world/ground/SurfaceCharacters.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/physics/PhysicCollisionSystem.h"
#include "game/world/platform/PlatformRecord.h"

bool CPlatformBox::Bind(ByteView levelRecord, size_t boxKindOffset, size_t extentOffset, size_t surfaceOffset,
                        ObjectArena& arena, std::string& error) {
    if (!levelRecord.Read(boxKindOffset, kind_) || !levelRecord.Read(extentOffset, extent_)) {
        error = "platform box outside the image";
        return false;
    }
    return BindGroundSurface(levelRecord, surfaceOffset, arena, surface_, error);
}

void CPlatformBox::Link(IRVScopeProxy* resolver, IRVClient* owner, const ObjectTransform* placement,
                        const ObjectTransform* previous) {
    LinkGroundSurface(surface_, resolver);
    // Any other kind leaves the descriptor null, so the platform is still linked but Enter and
    // Leave do nothing.
    if (kind_ == kPlatformAxisBox) {
        axisBox_.Set(&placement->position, &extent_);
        axisBox_.SetAnimatedPosition(&previous->position);
        axisBox_.SetSurfaceRecord(&surface_);
        element_.descriptor = &axisBox_;
    } else if (kind_ == kPlatformOrientedBox) {
        box_.Set(placement, &extent_);
        box_.SetAnimatedTransform(previous);
        box_.SetSurfaceRecord(&surface_);
        element_.descriptor = &box_;
    }
    element_.owner = owner;
    physics_ = GetInterfaceAs<IRVPhysicCollisionSystem>(PhysicCollisionSystemId, IRVPhysicCollisionSystemId);
}

void CPlatformBox::Enter() {
    // The same test guards Leave. Neither operand changes after Link, so an element that was added
    // also gets removed.
    if (physics_ && element_.descriptor) {
        physics_->Add(&element_);
    }
}

void CPlatformBox::Leave() {
    if (physics_ && element_.descriptor) {
        physics_->Remove(&element_);
    }
}

// The result tells the owning actor whether to stop: true means the message was consumed here,
// even when there is no box to add.
bool CPlatformBox::ReceiveActivity(uint32_t message) {
    if (message == ActorActivateMessage) {
        Enter();
    } else if (message == ActorDeactivateMessage) {
        Leave();
    } else {
        return false;
    }
    return true;
}
