#pragma once

#include "graphics/mesh/SurfaceRecord.h"

class C3DSurface;
class ObjectArena;

// Mesh loading builds the renderer's surfaces through this interface; the renderer implements it and the
// program hands it in at start-up.
class ISurfaceBuilder {
public:
    virtual ~ISurfaceBuilder() = default;
    // The renderer's surface over a checked record, made in the arena (which destroys it when it is
    // released); null when the renderer has no surface of that kind.
    virtual C3DSurface* Build(const SurfaceRecord& record, ObjectArena& arena) = 0;
};

// The process's surface builder; without one, meshes are built without surfaces.
void SetSurfaceBuilder(ISurfaceBuilder* builder);
ISurfaceBuilder* GetSurfaceBuilder();
