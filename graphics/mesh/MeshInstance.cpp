/*
 * Holds the animation state of one mesh use and passes it to the shared mesh on each draw, so
 * several instances can show one mesh at different phases.
 */
#include "graphics/mesh/MeshInstance.h"

#include "graphics/mesh/Mesh.h"

namespace {

constexpr uint32_t kInstanceColour = 0x7F7F7F;

} // namespace

void C3DPSXMeshInstance::Draw(const Matrix33& rotation, const Vector3& position) {
    ObjectTransform placement;
    placement.position = position;
    placement.rotation = rotation;
    mesh_->DrawFrame(track_, phase_, kInstanceColour, placement);
}

void C3DPSXMeshInstance::SetAnimation(int32_t track, float phase) {
    track_ = track;
    phase_ = phase;
}
