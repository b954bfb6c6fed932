#pragma once

#include <array>

// A culling plane in camera space: a point p is inside when nx px + ny py + nz pz + d >= 0.
struct FrustumPlane {
    float nx;
    float ny;
    float nz;
    float d;
};

// The process's six culling planes: left, right, far, near, bottom, top side. Written by the 3D system's
// Render (all six) and a camera's SetFov (the far plane); all zero (nothing culled) until then.
extern std::array<FrustumPlane, 6> FrustumPlanes;

inline constexpr int kFarFrustumPlane = 2;
