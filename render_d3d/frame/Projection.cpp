/*
 * Computes the perspective matrix for row vectors, so that dividing by w, the view depth, gives
 * the perspective.
 */
#include "render_d3d/frame/Projection.h"

#include <cmath>

Matrix44 MakeProjection(float nearDistance, float farDistance, float fov, float aspect) {
    constexpr float kLeastFar = 50000.0f;
    const float f = farDistance < kLeastFar ? kLeastFar : farDistance;
    const float c = std::cos(fov / 2) / std::sin(fov / 2);
    // With near 100 and far 50000, q is about 1.002: depth 100 maps to 0 and depth 50000 to w.
    const float q = f / (f - nearDistance);
    Matrix44 m{};
    m.m[0] = c;
    m.m[5] = aspect * c;
    m.m[10] = q;
    m.m[11] = 1.0f;
    m.m[14] = -q * nearDistance;
    return m;
}
