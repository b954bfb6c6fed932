/*
 * Answers placement queries for axis-aligned box descriptors, which know only a position. The
 * plain and the animated box share the same two helpers, so a null position reads as the origin in
 * both.
 */
#include "game/world/collision/AxisBoxCollD.h"

namespace {

// A descriptor not yet given its placement reads as the origin.
const Vector3& PositionOrOrigin(const Vector3* position) {
    static constexpr Vector3 kOrigin{0.0f, 0.0f, 0.0f};
    return position ? *position : kOrigin;
}

// Sets the identity rotation because an axis box has none of its own.
ObjectTransform& PlacedAt(ObjectTransform& out, const Vector3& position) {
    out.position = position;
    out.rotation.SetIdentity();
    return out;
}

} // namespace

Vector3& CAxisBoxCollD::GetPosition(Vector3& out) const {
    out = PositionOrOrigin(position_);
    return out;
}

ObjectTransform& CAxisBoxCollD::GetTransform(ObjectTransform& out) const {
    return PlacedAt(out, PositionOrOrigin(position_));
}

// Keeps the pointers without copying, so both objects must outlive their use here.
void CAxisBoxCollD::Set(const Vector3* position, const BoundingBox* extent) {
    position_ = position;
    extent_ = extent;
}

Vector3& CAnimatedAxisBoxCollD::GetCurrentPosition(Vector3& out) const {
    out = PositionOrOrigin(animatedPosition_);
    return out;
}

ObjectTransform& CAnimatedAxisBoxCollD::GetCurrentTransform(ObjectTransform& out) const {
    return PlacedAt(out, PositionOrOrigin(animatedPosition_));
}
