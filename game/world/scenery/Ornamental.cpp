/*
 * Moves scenery along a path until a correction message detaches it, after which integration steps
 * alone carry it. Receive draws by itself and leaves the other messages to ReceiveMotion. force_
 * links the mechanics messages: a wake sets it to the weight, corrections add to it, and Integrate
 * spends it and resets it.
 */
#include "game/world/scenery/Ornamental.h"

#include "game/world/message/GameMessages.h"

COrnamental* COrnamental::Build(const ResourceConstruction& construction, std::string& error) {
    return BuildScenery<COrnamental>(construction, ornamental_record::kLayout.size, error, "ornamental");
}

// A nonzero stored flag starts the ornament already off its path.
COrnamental::COrnamental(ByteView record, uint32_t key, const OrnamentalLayout& layout)
    : CSceneryActor(record, key, layout), mass_(record.F32(ornamental_record::kMassOffset)),
      damping_(record.F32(ornamental_record::kDampingOffset)),
      detached_(record.I32(ornamental_record::kDetachedOffset)) {}

void COrnamental::Link(const ResourceConstruction& construction) {
    // The owner is resolved before Schedule(true), which registers only a free actor.
    ResolveOwner(construction.resolver);
    LinkScenery(construction.resolver);
    Schedule(true);
}

uintptr_t COrnamental::Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) {
    if (message == ActorDrawMessage) {
        Draw(animation_.GetPhase());
    } else {
        ReceiveMotion(message, p1);
    }
    return 0;
}

bool COrnamental::ReceiveMotion(uint32_t message, uintptr_t p1) {
    switch (message) {
    case ActorWakeMessage:
        Wake();
        return true;
    case ActorUpdateMessage:
        Update(Seconds(p1));
        return true;
    case MechanicsIntegrateMessage:
        Integrate(Seconds(p1));
        return true;
    case MechanicsCorrectionMessage:
        Correct(*reinterpret_cast<const Vector3*>(p1));
        return true;
    default:
        return false;
    }
}

void COrnamental::Wake() {
    force_ = Weight();
    velocity_ = Vector3{0.0f, 0.0f, 0.0f};
}

void COrnamental::Update(float dt) {
    animation_.Advance(dt);
    if (!detached_) {
        FollowPath(dt);
    }
}

void COrnamental::Integrate(float h) {
    Vector3 step;
    // Zero mass skips the division, leaving damping alone to change the velocity.
    if (mass_ != 0.0f) {
        Vector3AddInPlace(velocity_, Vector3MulScalar(step, force_, h / mass_));
    }
    // Damping acts on the velocity just updated, and the position then uses the result. With mass
    // 2, damping 0.5, h 0.01 and only the weight of -4000, z velocity goes from 0 to -20, then
    // -19.9, and the position drops by 0.199.
    Vector3SubtractInPlace(velocity_, Vector3MulScalar(step, velocity_, h * damping_));
    Vector3AddInPlace(placement_.position, Vector3MulScalar(step, velocity_, h));
    // Back to the bare weight, so a correction counts in one step only.
    force_ = Weight();
}

void COrnamental::Correct(const Vector3& correction) {
    detached_ = 1;
    Vector3AddInPlace(force_, correction);
}
