#pragma once

#include "foundation/math/ObjectTransform.h"
#include "graphics/mesh/SurfaceRecord.h"

#include <cstdint>

class I3DCamera;
class IRVDisplay;

// Base of the renderers' surface objects: one run of Gouraud triangles of a mesh over its checked record.
class C3DSurface {
public:
    // A nonzero ordering bias grows in magnitude by one.
    explicit C3DSurface(const SurfaceRecord& record);
    virtual ~C3DSurface() = default;
    C3DSurface(const C3DSurface&) = delete;
    C3DSurface& operator=(const C3DSurface&) = delete;

    // Projects the triangles into the render frame, each vertex blended between frames P and Q with weight
    // w; the phase picks a textured surface's texture. The mesh calls it only for frames the record holds.
    virtual void Render(IRVDisplay* display, int32_t farDistance, int32_t frameP, int32_t frameQ,
                        float weight, float phase, uint32_t colour, const ObjectTransform& placement) = 0;

    // 0 when the bounding sphere, placed and seen from the camera, lies wholly outside one of the frustum
    // planes; a sphere touching a plane from outside stays visible.
    int32_t IsVisible(const I3DCamera& camera, const ObjectTransform& placement) const;

    const SurfaceRecord& Record() const { return record_; }
    int32_t GetOrderingBias() const { return orderingBias_; }

private:
    SurfaceRecord record_;
    int32_t orderingBias_;
};
