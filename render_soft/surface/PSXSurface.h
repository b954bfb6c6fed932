#pragma once

#include "graphics/mesh/Surface.h"

// The untextured surface of the software builds: its triangles are blended, clipped at the near distance,
// projected and appended to the G3 buckets of the software frame.
class C3DPSXSurfaceG3 final : public C3DSurface {
public:
    using C3DSurface::C3DSurface;

    // Needs the software frame as the process's render frame; draws nothing otherwise.
    void Render(IRVDisplay* display, int32_t farDistance, int32_t frameP, int32_t frameQ, float weight,
                float phase, uint32_t colour, const ObjectTransform& placement) override;
};

// The textured surface of the software builds: as the untextured one, with texture positions, the depth
// fade of the graphics settings, and a texture picked from its list by the phase in equal steps.
class C3DPSXSurfaceGT3 final : public C3DSurface {
public:
    using C3DSurface::C3DSurface;

    void Render(IRVDisplay* display, int32_t farDistance, int32_t frameP, int32_t frameQ, float weight,
                float phase, uint32_t colour, const ObjectTransform& placement) override;

    // Entry trunc(count x phase) mod count of the texture list; a negative remainder wraps.
    uint16_t TextureAt(float phase) const;
};
