#pragma once

#include "graphics/mesh/SurfaceBuilder.h"

// Builds the hardware build's surfaces: kind 1 untextured, kind 3 textured.
class CD3DSurfaceBuilder final : public ISurfaceBuilder {
public:
    C3DSurface* Build(const SurfaceRecord& record, ObjectArena& arena) override;
};
