#pragma once

#include "graphics/GammaTables.h"
#include "graphics/mesh/SurfaceRecord.h"
#include "platform/gpu/GpuTypes.h"

#include <cstdint>

class CD3DFrame;

// What the vertex fill of a surface draw needs: the device's world x view, and the depth darkening of the
// graphics settings.
struct VertexFillContext {
    float worldView[16];
    bool darken;
    float darkenStart;
};

VertexFillContext MakeVertexFillContext(const CD3DFrame& frame);

// The vertices of an untextured surface blended between keyframes keyA and keyB by t, darkened by depth,
// with the colours through the gamma tables and alpha 128.
void FillColourVertices(const SurfaceRecord& record, float t, int32_t keyA, int32_t keyB,
                        const VertexFillContext& context, const GammaTables& gamma,
                        platform::GpuColourVertex* out);

// The vertices of a textured surface, with alpha 255 and texture positions 0..1, translated by translation
// (three floats) when it is given.
void FillTexturedVertices(const SurfaceRecord& record, float t, int32_t keyA, int32_t keyB,
                          const VertexFillContext& context, const float* translation,
                          platform::GpuTexturedVertex* out);

// The triangles' corner indices plus base; gives their number.
int32_t UnpackTriangles(const SurfaceRecord& record, int32_t base, uint16_t* out);
