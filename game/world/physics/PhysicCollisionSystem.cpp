/*
 * Resolves the motion of the registered bodies against ground and obstacles once per frame and
 * sends the outcome to their owners. An update message runs Step, which hands the bodies to
 * StepBody; this adds the carry of the supporting obstacle and lets SweepBody advance the body in
 * pieces, feeding the position, slide and time of one sweep into the next. BodyState carries the
 * support, surface and ground height over to the next frame. An element needs its descriptor
 * before it is added, since the descriptor decides where it goes. Start has to run first, because
 * Step does nothing without the clock.
 */
#include "game/world/physics/PhysicCollisionSystem.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/timer/TimerInterface.h"
#include "foundation/util/Trace.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/collision/CollD.h"
#include "game/world/collision/GroundSurface.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/physics/BodyState.h"
#include "game/world/physics/ObstacleSweep.h"
#include "game/world/physics/PhysicCollDElement.h"

#include <algorithm>

namespace {

bool IsGroundQuadTree(const ICollD& descriptor) {
    return CollDShape(descriptor.GetTypeCode()) == kCollDShapeQuadTree;
}

Vector3 Column(const Matrix33& rotation, int column) {
    Vector3 out;
    return rotation.GetColumn(out, column);
}

} // namespace

CPhysicCollDElement::~CPhysicCollDElement() {
    if (system_) {
        system_->Detach(this);
    }
}

CPhysicCollisionSystem::CPhysicCollisionSystem() {
    clientInfo_.SetWindow(kWholeTrackStart, kWholeTrackEnd);
}

CPhysicCollisionSystem::~CPhysicCollisionSystem() {
    // Nodes belong to their owners and may outlive the system. Clearing their links keeps their
    // destructors from calling Detach on a system that is gone.
    for (CListControl* list : {&bodies_, &obstacles_}) {
        for (CElement* node = list->GetFirst(); node; node = node->next) {
            auto* element = static_cast<CPhysicCollDElement*>(node);
            element->system_ = nullptr;
            element->list_ = nullptr;
        }
        list->Clear();
    }
}

int32_t CPhysicCollisionSystem::QueryInterface(uint32_t interfaceId, void** out) {
    return AnswerInterface(interfaceId, out, static_cast<IRVPhysicCollisionSystem*>(this),
                           {IRVUnknownId, IRVClientId, IRVPhysicCollisionSystemId});
}

uintptr_t CPhysicCollisionSystem::Receive(IRVUnknown*, uint32_t message, uintptr_t, uintptr_t) {
    switch (message) {
    case SystemStartMessage:
        Start();
        break;
    case ActorUpdateMessage:
        Step();
        break;
    default:
        break;
    }
    return 0;
}

void CPhysicCollisionSystem::Start() {
    clientInfo_.flags = kClientWantsUpdate;
    clientInfo_.clientPriority = kUpdatePriority;
    clock_ = GetInterfaceAs<IRVTimer>(GameTimerId, IRVTimerId);
    actorManager_.Join(ActorManagerId, IRVActorManagerId, this, &clientInfo_);
}

CListControl& CPhysicCollisionSystem::ListFor(const CPhysicCollDElement& element) {
    return element.descriptor->IsBody() ? bodies_ : obstacles_;
}

void CPhysicCollisionSystem::Add(CPhysicCollDElement* element) {
    if (IsGroundQuadTree(*element->descriptor)) {
        // The ground set takes the descriptor, not the node, so system_ and list_ stay null on a
        // quadtree's node.
        ground_.Add(element->descriptor);
        return;
    }
    // A node is in one list at most: adding it again would tie the list in a loop.
    if (element->list_) {
        return;
    }
    CListControl& list = ListFor(*element);
    list.Insert(element, 0);
    element->system_ = this;
    element->list_ = &list;
}

void CPhysicCollisionSystem::Remove(CPhysicCollDElement* element) {
    if (IsGroundQuadTree(*element->descriptor)) {
        ground_.Remove(element->descriptor);
        return;
    }
    // An unregistered node has a null list_, which matches neither list.
    if (element->list_ == &ListFor(*element)) {
        Detach(element);
    }
}

// Needs a listed element, since list_ is followed without a test. Remove and the node's destructor
// both check this before they call it.
void CPhysicCollisionSystem::Detach(CPhysicCollDElement* element) {
    element->list_->Remove(element);
    element->system_ = nullptr;
    element->list_ = nullptr;
    // A body must not be carried next frame by an obstacle that has left.
    const ICollD* gone = element->descriptor;
    for (CElement* node = bodies_.GetFirst(); node; node = node->next) {
        const ICollD* body = static_cast<CPhysicCollDElement*>(node)->descriptor;
        BodyState* state = body ? body->GetBodyState() : nullptr;
        if (state && state->support == gone) {
            state->support = nullptr;
        }
    }
}

void CPhysicCollisionSystem::SetElementFlag(CPhysicCollDElement* element, int32_t flag) {
    if (element->list_ && element->list_ == &ListFor(*element)) {
        element->flag = flag;
    }
}

int32_t CPhysicCollisionSystem::QueryGround(GroundContact& out, const float point[2]) {
    return ground_.Query(out, point[0], point[1]);
}

void CPhysicCollisionSystem::Step() {
    // While the clock stands still, no body is swept and no owner gets a position message.
    if (!clock_ || clock_->GetDeltaTicks() == 0) {
        return;
    }
    ForEachNode<CPhysicCollDElement>(bodies_, [this](CPhysicCollDElement* body) { StepBody(*body); });
}

// Splits the body's offset from its support into a and b along the support's current axes, then
// rebuilds it on the next axes, so that the body follows both the shift and the turn. Example:
// with a = 100 and b = 0, a turn of the x axis from (1, 0) to (0, 1) adds (-100, 100) to the
// support's own shift. Without a support only the downward probe is left.
Vector3 CPhysicCollisionSystem::Carry(CPhysicCollDElement& element, BodyState& state) {
    Vector3 move{0.0f, 0.0f, -kProbeDepth};
    const ICollD* support = state.support;
    if (!support) {
        return move;
    }
    Vector3 body;
    Vector3 current;
    Vector3 next;
    ObjectTransform currentPlacement;
    ObjectTransform nextPlacement;
    element.descriptor->GetCurrentPosition(body);
    support->GetCurrentPosition(current);
    support->GetPosition(next);
    support->GetCurrentTransform(currentPlacement);
    support->GetTransform(nextPlacement);
    const Vector3 axisX = Column(currentPlacement.rotation, 0);
    const Vector3 axisY = Column(currentPlacement.rotation, 1);
    const Vector3 nextAxisX = Column(nextPlacement.rotation, 0);
    const Vector3 nextAxisY = Column(nextPlacement.rotation, 1);
    Vector3 relative;
    Vector3Subtract(relative, body, current);
    const float a = Vector3Dot(relative, axisX);
    const float b = Vector3Dot(relative, axisY);
    state.localX = a;
    state.localY = b;
    Vector3Subtract(move, next, current);
    move.x += a * nextAxisX.x + b * nextAxisY.x - a * axisX.x - b * axisY.x;
    move.y += a * nextAxisX.y + b * nextAxisY.y - a * axisX.y - b * axisY.y;
    move.z -= kProbeDepth;
    float yawChange = Matrix33AngleZ(currentPlacement.rotation) - Matrix33AngleZ(nextPlacement.rotation);
    if (element.owner) {
        // The owner gets the address of a local, so it must use the angle before Receive returns.
        element.owner->Receive(nullptr, PlatformCarryMessage, reinterpret_cast<uintptr_t>(&yawChange), 0);
    }
    return move;
}

void CPhysicCollisionSystem::StepBody(CPhysicCollDElement& element) {
    const ICollD& body = *element.descriptor;
    BodyState* state = body.GetBodyState();
    const BoundingBox* box = body.GetExtent().box;
    if (!state || !box) {
        return;
    }
    Vector3 move = Carry(element, *state);
    // Cleared only after Carry has read it. SweepBody sets it again if the body still stands on an
    // obstacle.
    state->support = nullptr;
    Vector3 start;
    body.GetCurrentPosition(start);
    float ground = state->groundZ;
    float ceiling = kNoCeiling;
    // The exact comparison can hold because a body on its ground is reported with z equal to
    // groundZ. A body in the air gets no drift.
    if (ground == start.z && state->surface) {
        Vector3 drift;
        Vector3MulScalar(drift, state->surface->conveyorVelocity,
                         static_cast<float>(clock_->GetDeltaSeconds()));
        Vector3AddInPlace(move, drift);
    }
    Vector3 target;
    // The target is the owner's wanted position plus carry, probe and drift, while the sweep
    // begins at the current position.
    body.GetPosition(target);
    Vector3AddInPlace(target, move);
    Vector3 sweepMove;
    Vector3Subtract(sweepMove, target, start);
    float entry = 0.0f;
    const float r = -box->min.x;
    SweepResult sweep{start, {0.0f, 0.0f, 0.0f}, 0.0f, kNoCeiling};
    int32_t sweeps = 0;
    // Each sweep ends in one of three ways: blocked at once, done at time 1.0, or stopped at a
    // contact, from where the next sweep follows the slide for the rest of the frame.
    for (; sweeps < kSweepLimit; ++sweeps) {
        const int32_t ok = SweepBody(element, start, sweepMove, entry, sweep);
        ceiling = sweep.ceiling;
        if (!ok) {
            // A failed sweep fills only the z of the position. That height is read first, then the
            // body goes back to where this sweep began.
            ground = sweep.position.z;
            sweep.position = start;
            break;
        }
        if (sweep.time == 1.0f) {
            ground = sweep.position.z;
            break;
        }
        GroundContact footprint;
        // A contact position that fails the footprint query is given up: the body returns to the
        // start of this sweep, and ground keeps its earlier value.
        if (!ground_.QueryFootprint(footprint, sweep.position, r)) {
            sweep.position = start;
            break;
        }
        start = sweep.position;
        sweepMove = sweep.slide;
        entry = sweep.time;
        ground = sweep.position.z;
    }
    if (sweeps == kSweepLimit) {
        Trace("CPhysicCollisionSystem: sweep bound reached, the body stops short\n");
    }
    state->groundZ = ground;
    state->ceilingZ = ceiling;
    Vector3 resolved = sweep.position;
    // target.z still holds the probe of 20, so without carry a body is airborne when its wanted
    // height is more than 30 above the ground. With ground 0, a wanted z of 40 gives a target of
    // 20 and resolves to 40 again, while 25 gives 5 and is put down on 0.
    if (ground + kAirborneHeight < target.z) {
        resolved.z = target.z + kProbeDepth;
        // A sweep may have found a support far below; keeping it would carry a body that is in the
        // air.
        state->support = nullptr;
    } else {
        resolved.z = ground;
    }
    if (element.owner) {
        element.owner->Receive(nullptr, BodyPositionMessage, reinterpret_cast<uintptr_t>(&resolved), 0);
    }
}

// Answers 0 when the body can't move at all; then only the z and the ceiling of result are set. On
// 1 the position, time and slide are set as well.
int32_t CPhysicCollisionSystem::SweepBody(CPhysicCollDElement& element, const Vector3& start,
                                          const Vector3& move, float entry, SweepResult& result) {
    result.ceiling = kNoCeiling;
    if (ground_.GetCount() == 0) {
        result.position.z = 0.0f;
        return 0;
    }
    const ICollD& body = *element.descriptor;
    BodyState& state = *body.GetBodyState();
    GroundContact contact;
    // Null marks that no ground was found, which the test after the ground sweep relies on.
    contact.quadTree = nullptr;
    Vector3 normal{0.0f, 0.0f, 0.0f};
    // The share of the move that is free so far. Obstacles can only lower it.
    float best = ground_.SweepGroundQuadTree(body, start, move, normal, contact);
    // A body outside every ground quadtree keeps its last ground.
    float ground = state.groundZ;
    if (contact.quadTree) {
        ground = contact.hit.position.z;
        state.surface = contact.quadTree->GetSurface(contact.hit.entryId);
        state.groundNormal = contact.hit.normal;
    }
    Vector3 obstacleMotion{0.0f, 0.0f, 0.0f};
    Vector3 bodyNext;
    Vector3 bodyCurrent;
    body.GetPosition(bodyNext);
    body.GetCurrentPosition(bodyCurrent);
    for (CElement* node = obstacles_.GetFirst(); node; node = node->next) {
        const ICollD& obstacle = *static_cast<CPhysicCollDElement*>(node)->descriptor;
        const BoundingBox* box = obstacle.GetExtent().box;
        if (!obstacle.IsEnabled() || !box) {
            continue;
        }
        Vector3 current;
        Vector3 next;
        obstacle.GetCurrentPosition(current);
        obstacle.GetPosition(next);
        Vector3 frameMotion;
        Vector3Subtract(frameMotion, next, current);
        Vector3 atEntry;
        // Obstacles move during the frame too, so the sweep starts with the obstacle where it is
        // at the entry time and uses the move relative to what it has left. Example: an obstacle
        // shifting by 40 with entry 0.25 starts 10 along and has 30 left, so a body move of 50 in
        // the same direction becomes 20.
        Vector3MulScalar(atEntry, frameMotion, entry);
        Vector3AddInPlace(atEntry, current);
        Vector3 remaining;
        Vector3MulScalar(remaining, frameMotion, 1.0f - entry);
        Vector3 relativeMove;
        Vector3Subtract(relativeMove, move, remaining);
        ObstacleHit hit;
        if (!SweepBodyAgainstObstacle(body, start, relativeMove, obstacle, atEntry, hit) ||
            !(hit.entry < best)) {
            continue;
        }
        const float nextTop = next.z + box->max.z;
        const float nextBottom = next.z + box->min.z;
        const float top = current.z + box->max.z;
        const float bottom = current.z + box->min.z;
        // The obstacle is something to stand on if its top is within step height, or if it was
        // below the feet at the frame's start, so that a fast fall doesn't end inside it. With
        // feet at 10 and a step height of 20, a top at 25 is stepped on and one at 35 is not.
        if (bodyNext.z + state.stepHeight > nextTop || top < bodyCurrent.z) {
            // The highest top wins; a lower one leaves the ground's surface and normal in place.
            if (ground < nextTop) {
                ground = nextTop;
                state.support = &obstacle;
                state.surface = obstacle.GetSurface(0);
                state.groundNormal = {0.0f, 0.0f, 1.0f};
            }
        } else if (bodyNext.z + state.headHeight <= nextBottom) {
            // The body fits underneath, so the obstacle limits the headroom but doesn't stop the
            // move.
            result.ceiling = std::min(result.ceiling, nextBottom);
        } else if (hit.entry >= 0.0f) {
            // A wall ahead. Its remaining motion is kept with the normal, because the slide is
            // worked out relative to it.
            best = hit.entry;
            normal = hit.normal;
            obstacleMotion = remaining;
        } else if (bodyCurrent.z + state.headHeight <= bottom) {
            // The footprints overlapped from the start (entry -1.0). Such an obstacle doesn't
            // block, so the body can move out of it; it counts as a ceiling only if it was
            // overhead when the frame began.
            result.ceiling = std::min(result.ceiling, nextBottom);
        }
    }
    if (best <= 0.0f) {
        result.position.z = ground;
        return 0;
    }
    if (best < 1.0f) {
        // Turns a fraction of this sweep into a time of the frame: entry 0.5 and best 0.5 give
        // 0.75.
        result.time = entry + (1.0f - entry) * best;
        Vector3 reached;
        Vector3MulScalar(reached, move, best);
        Vector3AddInPlace(reached, start);
        Vector3 standOff;
        // The gap keeps the next sweep from starting in contact with the same wall.
        Vector3MulScalar(standOff, normal, kContactStandOff);
        Vector3Add(result.position, reached, standOff);
        result.position.z = ground;
        Vector3 rest;
        // The slide drops the part of the remaining move that runs into the wall, seen from the
        // wall, and then adds the wall's own motion back. Against a still wall with normal (-1,
        // 0), a move of (40, 30) stopped at 0.5 leaves (20, 15) and slides by (0, 15).
        Vector3Subtract(rest, move, obstacleMotion);
        Vector3ScaleInPlace(rest, 1.0f - best);
        Vector3 along;
        Vector3MulScalar(along, normal, Vector3Dot(normal, rest));
        Vector3Subtract(result.slide, rest, along);
        Vector3 carried;
        Vector3MulScalar(carried, obstacleMotion, 1.0f - best);
        Vector3AddInPlace(result.slide, carried);
        return 1;
    }
    result.time = 1.0f;
    Vector3Add(result.position, start, move);
    result.position.z = ground;
    result.slide = {0.0f, 0.0f, 0.0f};
    return 1;
}
