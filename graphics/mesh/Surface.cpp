/*
 * Keeps the process-wide surface builder as a bare pointer it does not own, and gives surface
 * objects their ordering bias and bounding-sphere test. The test carries the sphere's centre from
 * mesh space through the placement to world space, then into the camera's space, where it is held
 * against the frustum planes.
 */
#include "graphics/mesh/Surface.h"

#include "graphics/camera/Camera.h"
#include "graphics/mesh/SurfaceBuilder.h"
#include "graphics/system3d/FrustumPlanes.h"

namespace {

ISurfaceBuilder* surfaceBuilder = nullptr;

// The result is 32 bits wide, so a stored 32767 can become 32768.
int32_t AdjustedBias(int16_t stored) {
    if (stored > 0) {
        return stored + 1;
    }
    if (stored < 0) {
        return stored - 1;
    }
    return 0;
}

} // namespace

void SetSurfaceBuilder(ISurfaceBuilder* builder) {
    surfaceBuilder = builder;
}

ISurfaceBuilder* GetSurfaceBuilder() {
    return surfaceBuilder;
}

C3DSurface::C3DSurface(const SurfaceRecord& record)
    : record_(record), orderingBias_(AdjustedBias(record.orderingBias)) {}

int32_t C3DSurface::IsVisible(const I3DCamera& camera, const ObjectTransform& placement) const {
    const Vector3 centre{static_cast<float>(record_.centre[0]), static_cast<float>(record_.centre[1]),
                         static_cast<float>(record_.centre[2])};
    Vector3 world;
    ObjectTransformPoint(world, placement, centre);
    Vector3 view;
    camera.InverseTransformPoint(view, world);
    const float radius = static_cast<float>(record_.radius);
    for (const FrustumPlane& plane : FrustumPlanes) {
        const float d = plane.nx * view.x + plane.ny * view.y + plane.nz * view.z + plane.d;
        // With radius 10, a centre at -10 passes and one at -11 is rejected.
        if (d < -radius) {
            return 0;
        }
    }
    return 1;
}
