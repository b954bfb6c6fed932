/*
 * Answers placement and surface queries for a piece of ground from what Init was given. The
 * placement is evaluated from the source on each call, with the origin and no rotation when there
 * is none.
 */
#include "game/world/collision/QuadTreeCollD.h"

#include "game/world/collision/GroundSurface.h"

#include "graphics/transform/Transformation.h"

Vector3& CQuadTreeCollD::GetPosition(Vector3& out) const {
    ObjectTransform placement;
    out = GetTransform(placement).position;
    return out;
}

ObjectTransform& CQuadTreeCollD::GetTransform(ObjectTransform& out) const {
    const ObjectTransform* pose = source_ ? source_->Evaluate(0.0f) : nullptr;
    if (pose) {
        out = *pose;
    } else {
        out.position = {0.0f, 0.0f, 0.0f};
        out.rotation.SetIdentity();
    }
    return out;
}

const GroundSurface* CQuadTreeCollD::GetSurface(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= surfaces_.size()) {
        return nullptr;
    }
    return &surfaces_[static_cast<size_t>(index)];
}

void CQuadTreeCollD::Init(ITransformation* source, const I3DCollisionObject* object,
                          std::span<const GroundSurface> surfaces) {
    source_ = source;
    object_ = object;
    // Only a view is kept, so the surfaces must outlive this descriptor, as must pointers from
    // GetSurface.
    surfaces_ = surfaces;
    enabled_ = 1;
}
