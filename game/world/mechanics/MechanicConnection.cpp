/*
 * Models a one-sided spring between two actors. Build keeps the ends as stored references, Link
 * turns them into actors, measures the rest length and joins the mechanics system, and from then
 * on that system's post-update message triggers one pull per sub-step. The connection moves
 * nothing itself: it sends each end a correction and leaves the actor to apply it.
 */
#include "game/world/mechanics/MechanicConnection.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "foundation/util/ObjectArena.h"
#include "foundation/util/Trace.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/mechanics/MechanicConnectionRecord.h"
#include "game/world/mechanics/MechanicsSystem.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"

#include <algorithm>
#include <cmath>

namespace {

IRVMechanicsSystem* MechanicsSystem() {
    return GetInterfaceAs<IRVMechanicsSystem>(MechanicsSystemId, IRVMechanicsSystemId);
}

Vector3 PositionOf(IRVActor* actor) {
    return actor->GetTransform()->position;
}

} // namespace

CMechanicConnection* CMechanicConnection::Build(const ResourceConstruction& construction,
                                                std::string& error) {
    namespace record = mechanic_connection_record;
    const ByteView r = construction.record;
    // One check of the whole record covers the three reads below.
    if (!r.Has(0, record::kSize)) {
        error = "mechanic connection record outside the image";
        return nullptr;
    }
    return construction.arena->New<CMechanicConnection>(construction.key, r.U32(record::kEndpointAOffset),
                                                        r.U32(record::kEndpointBOffset),
                                                        r.F32(record::kStiffnessOffset));
}

CMechanicConnection::~CMechanicConnection() {
    // Looked up again: at shutdown the system may be gone before the scopes.
    if (system_ && MechanicsSystem() == system_) {
        system_->RemoveConnection(this);
    }
}

void CMechanicConnection::Link(const ResourceConstruction& construction) {
    endpointA_ = ResolveAs<IRVActor>(construction.resolver, endpointAReference_, "CMechanicConnection end A");
    endpointB_ = ResolveAs<IRVActor>(construction.resolver, endpointBReference_, "CMechanicConnection end B");
    if (!endpointA_ || !endpointB_) {
        return;
    }
    Vector3 d;
    Vector3Subtract(d, PositionOf(endpointA_), PositionOf(endpointB_));
    // Measured from where the actors stand now, so both must already be at their initial
    // positions.
    restLength_ = std::sqrt(Vector3Dot(d, d));
    system_ = MechanicsSystem();
    if (!system_) {
        Trace("CMechanicConnection: no mechanics system\n");
        return;
    }
    // Comes last because the system reads both ends from the connection while adding it.
    system_->AddConnection(this);
}

uintptr_t CMechanicConnection::Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) {
    switch (message) {
    // The sub-step length in p1 is not used, so a pull depends on the stretch alone and not on the
    // time step.
    case ActorPostUpdateMessage:
        Pull();
        return 0;
    case ActorQueryIdMessage:
        *reinterpret_cast<uint32_t*>(p1) = key_;
        return 1;
    default:
        return 0;
    }
}

void CMechanicConnection::Pull() {
    Vector3 d;
    Vector3Subtract(d, PositionOf(endpointB_), PositionOf(endpointA_));
    const float length = std::sqrt(Vector3Dot(d, d));
    // With rest length 10 and stiffness 0.5, a length of 14 gives a pull of 2, while a length of 8
    // gives -1, which is raised to 0 so that a slack rope never pushes.
    const float pull = std::max((length - restLength_) * stiffness_, 0.0f);
    // Two ends at one place have no direction to pull along.
    Vector3 correction{0.0f, 0.0f, 0.0f};
    if (length > 0.0f) {
        Vector3MulScalar(correction, d, pull / length);
    }
    // Both ends are messaged even when the pull is 0. The same local vector serves both calls, so
    // a receiver that wrote to it would change what end B gets.
    endpointA_->Receive(this, MechanicsCorrectionMessage, reinterpret_cast<uintptr_t>(&correction), 0);
    Vector3Negate(correction, correction);
    endpointB_->Receive(this, MechanicsCorrectionMessage, reinterpret_cast<uintptr_t>(&correction), 0);
}
