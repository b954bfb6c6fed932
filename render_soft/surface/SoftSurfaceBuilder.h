#pragma once

#include "graphics/mesh/SurfaceBuilder.h"

// Builds the software builds' surfaces: kind 1 untextured, kind 3 textured.
class CSoftSurfaceBuilder final : public ISurfaceBuilder {
public:
    C3DSurface* Build(const SurfaceRecord& record, ObjectArena& arena) override;
};
