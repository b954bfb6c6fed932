/*
 * Takes a world point through the view and projection matrices to display pixels, rejecting it by
 * depth alone: a point off the sides of the screen still succeeds.
 */
#include "graphics/effects/ScreenProjection.h"

#include "foundation/matrix44/Matrix44.h"
#include "graphics/RenderFrame.h"
#include "graphics/system3d/Truncate.h"

namespace {

constexpr float kNearestDepth = 0.01f;
constexpr int32_t kBuckets = 2048;

} // namespace

bool ProjectToScreen(const RenderFrame& frame, ScreenSize screen, const Vector3& position, ScreenPoint& out) {
    Vector3 view;
    Matrix44TransformPoint(view, position, frame.GetViewMatrix());
    // Written as a negated comparison so that a NaN depth is rejected too.
    if (!(view.z >= kNearestDepth)) {
        return false;
    }
    Vector3 projected;
    Matrix44TransformPoint(projected, view, frame.GetProjectionMatrix());
    const int32_t bucket = TruncateToInt32(projected.z * static_cast<float>(kBuckets));
    if (bucket < 0 || bucket >= kBuckets) {
        return false;
    }
    const float halfWidth = static_cast<float>(screen.width / 2);
    const float halfHeight = static_cast<float>(screen.height / 2);
    // Projected y points up and pixel y down, hence the subtraction: on 640 x 480, projected (0,
    // 0.5) lands at (320, 120).
    out = {(projected.x + 1.0f) * halfWidth, halfHeight - halfHeight * projected.y, view.z};
    return true;
}
