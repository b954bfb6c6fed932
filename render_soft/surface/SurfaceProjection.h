#pragma once

#include "foundation/math/ObjectTransform.h"
#include "graphics/mesh/SurfaceRecord.h"
#include "render_soft/frame/SoftFrame.h"
#include "render_soft/raster/Primitives.h"

#include <cstdint>
#include <optional>

// A surface vertex in view space (camera at the origin looking along -z, x right, y up) with its colour
// 0x00RRGGBB and, textured, its texture position 0..255.
struct WorkVertex {
    float x;
    float y;
    float z;
    uint32_t colour;
    float u;
    float v;
};

// Vertices closer than this (z above -100), or behind the camera, are near.
inline constexpr float kNearPlaneZ = -100.0f;

// What one Render projects with: mesh points to view space, the frame's projection scales and half sizes.
struct SurfaceView {
    ObjectTransform meshToView;
    float scaleX;
    float scaleY;
    float halfWidth;
    float halfHeight;
};

// The view of the frame's last uploaded camera for a mesh at placement.
SurfaceView MakeSurfaceView(const CSoftFrame& frame, const ObjectTransform& placement);

// The depth fade of textured surfaces: channels scale by 1 + (start + z) / 4096 where that is below 1.
struct DepthFade {
    bool on;
    float start;
};

// The graphics engine's depth-fade settings; off without an engine.
DepthFade CurrentDepthFade();

// The vertex pass: each vertex of the record blended between frames P and Q with weight w (frame P alone
// when P equals Q), into view space, its colours likewise (frame P's when colours are not per frame or w is
// 0), faded when a fade is given, packed with the low three bits of each channel cleared.
void BlendVertices(const SurfaceRecord& record, const SurfaceView& view, int32_t frameP, int32_t frameQ,
                   float weight, const DepthFade* fade, WorkVertex* out);

// The point where z = -100 on the segment from a to b, colour channels interpolated without masking.
WorkVertex NearPoint(const WorkVertex& a, const WorkVertex& b);

// Clips the triangle at the near distance and hands each resulting triangle to insert (a, b, c): all near
// drops it; one near gives two, two near give one; the cyclic order is kept.
template <typename Insert>
void ClipTriangle(const WorkVertex& v0, const WorkVertex& v1, const WorkVertex& v2, Insert&& insert) {
    const WorkVertex* corners[3] = {&v0, &v1, &v2};
    bool near[3];
    int nearCount = 0;
    for (int i = 0; i < 3; ++i) {
        near[i] = corners[i]->z > kNearPlaneZ;
        nearCount += near[i] ? 1 : 0;
    }
    if (nearCount == 0) {
        insert(v0, v1, v2);
        return;
    }
    if (nearCount == 3) {
        return;
    }
    // Rotate until the odd one out (the near one, or the one that is not) comes first.
    const bool oddIsNear = nearCount == 1;
    int first = 0;
    while (near[first] != oddIsNear) {
        ++first;
    }
    const WorkVertex& a = *corners[first];
    const WorkVertex& b = *corners[(first + 1) % 3];
    const WorkVertex& c = *corners[(first + 2) % 3];
    const WorkVertex ab = NearPoint(a, b);
    const WorkVertex ac = NearPoint(a, c);
    if (oddIsNear) {
        insert(ab, b, c);
        insert(ac, ab, c);
    } else {
        insert(a, ab, ac);
    }
}

// Every triangle of the record over the work vertices, clipped, to insert.
template <typename Insert>
void ClipTriangles(const SurfaceRecord& record, const WorkVertex* work, Insert&& insert) {
    for (int32_t t = 0; t < record.triangleCount; ++t) {
        const uint32_t triangle = record.Triangle(t);
        ClipTriangle(work[TriangleCorner(triangle, 0)], work[TriangleCorner(triangle, 1)],
                     work[TriangleCorner(triangle, 2)], insert);
    }
}

// The ordering-table bucket of a triangle: minus its mean depth over 16, plus the ordering bias clamped to
// 0..2047; nothing (dropped) when the unbiased bucket is outside 0..2047.
std::optional<int32_t> TriangleBucket(const WorkVertex& a, const WorkVertex& b, const WorkVertex& c,
                                      int32_t orderingBias);

// The frame-buffer position of a view vertex.
void ProjectPoint(const WorkVertex& p, const SurfaceView& view, int32_t& x, int32_t& y);

// Screen records of a triangle, vertices in the order a, c, b.
G3Primitive MakeG3(const WorkVertex& a, const WorkVertex& b, const WorkVertex& c, const SurfaceView& view,
                   const SurfaceRecord& record);
GT3Primitive MakeGT3(const WorkVertex& a, const WorkVertex& b, const WorkVertex& c, const SurfaceView& view,
                     const SurfaceRecord& record, uint16_t textureId);
