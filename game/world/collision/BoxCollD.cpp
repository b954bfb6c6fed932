/*
 * Answers placement queries for oriented boxes through a borrowed transform pointer. The plain and
 * the animated box differ only in which pointer they pass to the shared helper.
 */
#include "game/world/collision/BoxCollD.h"

namespace {

// A descriptor not yet given its placement reads as the identity placement at the origin.
ObjectTransform& PlacementOrIdentity(ObjectTransform& out, const ObjectTransform* transform) {
    if (transform) {
        out = *transform;
    } else {
        out.position = {0.0f, 0.0f, 0.0f};
        out.rotation.SetIdentity();
    }
    return out;
}

} // namespace

Vector3& CBoxCollD::GetPosition(Vector3& out) const {
    // Goes through GetTransform so that the null case is handled in one place.
    ObjectTransform placement;
    out = GetTransform(placement).position;
    return out;
}

ObjectTransform& CBoxCollD::GetTransform(ObjectTransform& out) const {
    return PlacementOrIdentity(out, transform_);
}

// Only the pointers are stored: later changes to the owner's transform or box show at once, and
// both must outlive their use here.
void CBoxCollD::Set(const ObjectTransform* transform, const BoundingBox* extent) {
    transform_ = transform;
    extent_ = extent;
}

Vector3& CAnimatedBoxCollD::GetCurrentPosition(Vector3& out) const {
    ObjectTransform placement;
    out = GetCurrentTransform(placement).position;
    return out;
}

ObjectTransform& CAnimatedBoxCollD::GetCurrentTransform(ObjectTransform& out) const {
    return PlacementOrIdentity(out, animatedTransform_);
}
