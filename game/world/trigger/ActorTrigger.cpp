/*
 * Moves a box along a looping path and turns contacts with it into messages, pushes and damage.
 * Link must run first, since it places the box, builds the shapes around that placement and
 * registers with the collision systems and the actor manager. A contact arriving through Receive
 * pushes the toucher at once but otherwise only raises touched_. The post-update compares that
 * flag with the previous frame's, sends the links, clears the flag and moves the box on.
 */
#include "game/world/trigger/ActorTrigger.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "core/scope/ScopeMessages.h"
#include "core/timer/TimerInterface.h"
#include "foundation/util/ObjectArena.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/collision/LogicCollisionSystem.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/physics/PhysicCollisionSystem.h"
#include "game/world/trigger/TriggerRecord.h"
#include "graphics/transform/Transformation.h"

#include <algorithm>
#include <cmath>

namespace record = actor_trigger_record;

namespace {

IRVActorManager* ActorManager() {
    return GetInterfaceAs<IRVActorManager>(ActorManagerId, IRVActorManagerId);
}

// The cube about the trigger's origin that holds the box in any rotation: its half size is the distance of
// the box's farthest corner.
BoundingBox EnclosingCube(const BoundingBox& box) {
    // The farther of min and max is taken on each axis because the box need not be centred on the
    // origin. A box from (-2, -1, 0) to (1, 2, 1) gives the corner (2, 2, 1), so r is 3 and the
    // cube runs from -3 to 3.
    const Vector3 corner{std::max(std::fabs(box.min.x), std::fabs(box.max.x)),
                         std::max(std::fabs(box.min.y), std::fabs(box.max.y)),
                         std::max(std::fabs(box.min.z), std::fabs(box.max.z))};
    const float r = std::sqrt(Vector3Dot(corner, corner));
    return {{-r, -r, -r}, {r, r, r}};
}

} // namespace

// The size is checked before construction because the constructor reads its fields at fixed
// offsets. On failure nothing is allocated and the reason goes into error.
CActorTrigger* CActorTrigger::Build(const ResourceConstruction& construction, std::string& error) {
    if (!construction.record.Has(0, record::kSize)) {
        error = "actor trigger record outside the image";
        return nullptr;
    }
    return construction.arena->New<CActorTrigger>(construction.record, construction.key);
}

CActorTrigger::CActorTrigger(ByteView r, uint32_t key)
    : key_(key), pathReference_(r.U32(record::kPathOffset)), box_(r.Get<BoundingBox>(record::kBoxOffset)),
      enterLink_(r.From(record::kEnterLinkOffset)), emptyLink_(r.From(record::kEmptyLinkOffset)),
      stayLink_(r.From(record::kStayLinkOffset)), category_(r.U32(record::kCategoryOffset)),
      collideMask_(r.U32(record::kCollideMaskOffset)), solid_(r.I32(record::kSolidOffset) != 0),
      axisAligned_(r.I32(record::kAxisAlignedOffset) != 0), pushDamage_(r.I32(record::kPushDamageOffset)),
      ramp_(r.Sub(record::kRampOffset, kPhaseRampRecordSize)), duration_(r.F32(record::kDurationOffset)) {
    // Without a path nothing else sets the rotation, so it has to start as a valid one.
    placement_.rotation.SetIdentity();
}

void CActorTrigger::Link(const ResourceConstruction& construction) {
    path_ = ResolveAs<ITransformation>(construction.resolver, pathReference_, "actor trigger path");
    if (path_) {
        placement_ = *path_->Evaluate(0.0f);
    }
    enterLink_.Resolve(construction.resolver);
    emptyLink_.Resolve(construction.resolver);
    stayLink_.Resolve(construction.resolver);

    if (axisAligned_) {
        axisBox_.Set(&placement_.position, &box_);
    } else {
        // The outer shape takes only a position and no rotation, so it needs a cube that still
        // holds the box however the path turns it. The exact box hangs below it as the child.
        cube_ = EnclosingCube(box_);
        axisBox_.Set(&placement_.position, &cube_);
        orientedBox_.Set(&placement_, &box_);
        orientedBox_.SetCategory(category_);
        orientedBox_.SetCollideMask(collideMask_);
        axisBox_.SetChild(&orientedBox_);
    }
    axisBox_.SetCategory(category_);
    axisBox_.SetCollideMask(collideMask_);
    logicNode_.descriptor = &axisBox_;
    logicNode_.owner = this;
    if (auto* logic =
            GetInterfaceAs<IRVLogicCollisionSystem>(LogicCollisionSystemId, IRVLogicCollisionSystemId)) {
        logic->Add(&logicNode_);
    }
    if (solid_) {
        // The physics gets the exact shape, not the enclosing cube, so a rotated solid box does
        // not block the empty space around it.
        movingBox_.SetSource(axisAligned_ ? static_cast<ICollD*>(&axisBox_) : &orientedBox_);
        physicsNode_.descriptor = &movingBox_;
        physicsNode_.owner = this;
        if (auto* physics = GetInterfaceAs<IRVPhysicCollisionSystem>(PhysicCollisionSystemId,
                                                                     IRVPhysicCollisionSystemId)) {
            physics->Add(&physicsNode_);
        }
    }
    clock_ = GetInterfaceAs<IRVTimer>(GameTimerId, IRVTimerId);
    ramp_.SetDuration(duration_);
    clientInfo_.SetWholeTrack(this, kClientWantsPostUpdate, 0, key_);
    if (IRVActorManager* actors = ActorManager()) {
        actors->Register(this, &clientInfo_);
    }
}

uintptr_t CActorTrigger::Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) {
    switch (message) {
    case ContactMessage:
        Touch(reinterpret_cast<const ContactRecord*>(p1)->otherOwner);
        return 0;
    case ActorPostUpdateMessage:
        PostUpdate();
        return 0;
    case ActorQueryIdMessage:
        *reinterpret_cast<uint32_t*>(p1) = key_;
        return 1;
    case RestoreStateMessage:
        // Only the current frame's flag is dropped. touchedBefore_ stays, so a box that was
        // occupied still sends its empty message if no new contact follows.
        touched_ = false;
        return 0;
    default:
        return 0;
    }
}

void CActorTrigger::Touch(IRVClient* toucher) {
    // Set before the damage test, so a toucher that is no actor, or a trigger without push damage,
    // still drives the links.
    touched_ = true;
    auto* actor = pushDamage_ != 0 ? QueryAs<IRVActor>(toucher, IRVActorId) : nullptr;
    if (!actor) {
        return;
    }
    Vector3 direction;
    Vector3Subtract(direction, actor->GetTransform()->position, placement_.position);
    // The push is horizontal, away from the trigger's position: an actor at (4, 3, 9) and a
    // trigger at (1, -1, 0) give (3, 4, 0), normalized to (0.6, 0.8, 0). An actor exactly above or
    // below would leave a zero vector with no direction, so it is pushed straight up instead.
    direction.z = 0.0f;
    if (direction.x == 0.0f && direction.y == 0.0f) {
        direction = {0.0f, 0.0f, 1.0f};
    }
    DamageRecord damage;
    damage.amount = pushDamage_;
    Vector3Normalize(damage.push, direction);
    if (IRVActorManager* actors = ActorManager()) {
        damage.serial = actors->NextId();
    }
    actor->Receive(this, DamageMessage, reinterpret_cast<uintptr_t>(&damage), 0);
}

void CActorTrigger::PostUpdate() {
    if (solid_) {
        movingBox_.Update();
    }
    // For contacts in frames 2 and 3 only, frame 2 sends stay and then enter, frame 3 sends stay,
    // and frame 4 sends empty.
    if (touched_) {
        stayLink_.Send(this);
        if (!touchedBefore_) {
            enterLink_.Send(this);
        }
    } else if (touchedBefore_) {
        emptyLink_.Send(this);
    }
    // Contacts have to be reported anew each frame to keep the box occupied, as the flag is
    // cleared here after the links have used it.
    touchedBefore_ = touched_;
    touched_ = false;
    // Without a clock the ramp advances by 0 seconds and the box stands still.
    const float seconds = clock_ ? static_cast<float>(clock_->GetDeltaSeconds()) : 0.0f;
    ramp_.Advance(seconds);
    PlaceOnPath();
    // A wrap takes the box from the path's end back to its start, so the moving box is updated
    // again at the new placement instead of waiting for the next post-update.
    if (ramp_.HasOverflowed() && solid_) {
        movingBox_.Update();
    }
}

void CActorTrigger::PlaceOnPath() {
    if (path_) {
        placement_ = *path_->Evaluate(ramp_.GetPhase());
    }
}
