#pragma once

#include "graphics/mesh/Surface.h"
#include "platform/gpu/GpuTypes.h"

#include <cstdint>

class CD3DFrame;

// The untextured surface of the hardware build: Render queues one record with the frame, and EndScene has
// it fill the locked G3 vertices and draw.
class CD3DSurfaceG3 final : public C3DSurface {
public:
    using C3DSurface::C3DSurface;

    // Needs the hardware frame as the process's render frame; queues nothing otherwise, nor for a surface
    // that this build skips (flag bit 4 or 7).
    void Render(IRVDisplay* display, int32_t farDistance, int32_t frameP, int32_t frameQ, float weight,
                float phase, uint32_t colour, const ObjectTransform& placement) override;

    void DrawIndexed(platform::GpuColourVertex* vertices, CD3DFrame& frame, float t, int32_t keyA,
                     int32_t keyB) const;
};

// The textured surface of the hardware build: as the untextured one, on the texture its list gives for the
// phase.
class CD3DSurfaceGT3 final : public C3DSurface {
public:
    using C3DSurface::C3DSurface;

    void Render(IRVDisplay* display, int32_t farDistance, int32_t frameP, int32_t frameQ, float weight,
                float phase, uint32_t colour, const ObjectTransform& placement) override;

    void DrawIndexed(platform::GpuTexturedVertex* vertices, CD3DFrame& frame, float t, int32_t keyA,
                     int32_t keyB) const;
    // Fills the vertices of a batch (translated by row 3 of world) at vertexBase of the locked buffer and
    // its indices, offset by vertexBase; draws nothing.
    void FillBatch(platform::GpuTexturedVertex* vertices, uint16_t* indices, int32_t vertexBase,
                   const float world[16], CD3DFrame& frame, float t, int32_t keyA, int32_t keyB) const;

    // Entry trunc(count x phase) mod count of the texture list.
    uint16_t TextureAt(float phase) const;
};
