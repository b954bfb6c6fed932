/*
 * Drives the ropes and the actors on them from the actor manager's frame update. The start message
 * registers the system as a client, and each update message then runs Step, which cuts the frame
 * into equal sub-steps and messages connections first, end actors second. Connections and actors
 * are held as plain pointers, so a connection has to be removed before it is destroyed. End actors
 * are counted per rope, which keeps an actor listed once for as long as some rope holds it.
 */
#include "game/world/mechanics/MechanicsSystem.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/mechanics/MechanicConnection.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"

#include <algorithm>
#include <cmath>

namespace {

// Starting capacities only; both lists can grow past them.
constexpr size_t kConnectionReserve = 20;
constexpr size_t kEndpointReserve = 40;

} // namespace

CMechanicsSystem::CMechanicsSystem() {
    clientInfo_.SetWindow(kWholeTrackStart, kWholeTrackEnd);
    connections_.reserve(kConnectionReserve);
    endpoints_.reserve(kEndpointReserve);
}

// actorManager_ is the last member declared and so is destroyed first, while the clientInfo_ it
// was given still exists.
CMechanicsSystem::~CMechanicsSystem() = default;

int32_t CMechanicsSystem::QueryInterface(uint32_t interfaceId, void** out) {
    return AnswerInterface(interfaceId, out, static_cast<IRVMechanicsSystem*>(this),
                           {IRVUnknownId, IRVClientId, IRVMechanicsSystemId});
}

uintptr_t CMechanicsSystem::Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) {
    switch (message) {
    case SystemStartMessage:
        Start();
        break;
    case ActorUpdateMessage:
        Step(*reinterpret_cast<const float*>(p1));
        break;
    default:
        break;
    }
    return 0;
}

void CMechanicsSystem::Start() {
    // Filled in before Join, which is handed the address of this block.
    clientInfo_.flags = kClientWantsUpdate;
    clientInfo_.clientPriority = kSchedulingPriority;
    actorManager_.Join(ActorManagerId, IRVActorManagerId, this, &clientInfo_);
}

void CMechanicsSystem::Step(float frameSeconds) {
    // Also refuses a frame time that is not a number.
    if (!(frameSeconds >= 0.0f)) {
        return;
    }
    const float whole = std::trunc(frameSeconds * kStepRate);
    // A frame of 0.035 s gives 3.5, cut to 3 sub-steps of about 0.0117 s; 0.004 s gives one
    // sub-step of 0.004 s. The cap is applied before the cast, so a huge frame time cannot
    // overflow the integer.
    const int32_t steps = whole < 1.0f ? 1 : static_cast<int32_t>(std::min(whole, float{kMaxSubSteps}));
    float h = frameSeconds / static_cast<float>(steps);
    const uintptr_t p1 = reinterpret_cast<uintptr_t>(&h);
    for (int32_t step = 0; step < steps; ++step) {
        // Indexed walks: a receiver may remove a connection (or drop an end actor) from inside the call.
        for (size_t i = 0; i < connections_.size(); ++i) {
            connections_[i]->Receive(this, ActorPostUpdateMessage, p1, 0);
        }
        // Runs after the whole connection loop, so an actor on several ropes has been sent all
        // their corrections before it integrates.
        for (size_t i = 0; i < endpoints_.size(); ++i) {
            endpoints_[i].actor->Receive(this, MechanicsIntegrateMessage, p1, 0);
        }
    }
}

// Both ends must be set by now and stay the same until removal, which releases whatever actors the
// connection then names.
void CMechanicsSystem::AddConnection(CMechanicConnection* connection) {
    connections_.push_back(connection);
    AddEndpoint(connection->GetEndpointA());
    AddEndpoint(connection->GetEndpointB());
}

void CMechanicsSystem::RemoveConnection(CMechanicConnection* connection) {
    bool found = false;
    for (size_t i = 0; i < connections_.size(); ++i) {
        if (connections_[i] == connection) {
            // The last entry fills the gap, so removal does not keep the order of the list.
            connections_[i] = connections_.back();
            connections_.pop_back();
            found = true;
        }
    }
    // Releasing the ends of a connection that was not listed would take away references held by
    // other ropes.
    if (found) {
        ReleaseEndpoint(connection->GetEndpointA());
        ReleaseEndpoint(connection->GetEndpointB());
    }
}

int32_t CMechanicsSystem::GetEndpointReferences(const IRVActor* actor) const {
    for (const Endpoint& endpoint : endpoints_) {
        if (endpoint.actor == actor) {
            return endpoint.references;
        }
    }
    return 0;
}

// Ropes A-B and B-C give three entries, with B at 2 references; removing A-B drops A and leaves B
// at 1.
void CMechanicsSystem::AddEndpoint(IRVActor* actor) {
    for (Endpoint& endpoint : endpoints_) {
        if (endpoint.actor == actor) {
            ++endpoint.references;
            return;
        }
    }
    endpoints_.push_back({actor, 1});
}

void CMechanicsSystem::ReleaseEndpoint(IRVActor* actor) {
    for (Endpoint& endpoint : endpoints_) {
        if (endpoint.actor == actor) {
            if (--endpoint.references == 0) {
                endpoint = endpoints_.back();
                endpoints_.pop_back();
            }
            // Leaving at once is required: pop_back has invalidated the loop's end iterator, and
            // the reference may name the removed slot.
            return;
        }
    }
}
