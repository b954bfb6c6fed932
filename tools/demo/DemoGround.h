#pragma once

#include "tools/archive/GraphicsRecords.h"

#include <cstdint>

// A flat ground for the demo scenes: a square grid of cells facing up around the origin, each cell textured
// once, all its triangles in one quadtree leaf of the given entry id.
namespace demo {

struct GroundGrid {
    uint32_t textureId = 0;
    float halfWidth = 0.0f;
    int cells = 1;
    float height = 0.0f;
    int16_t entryId = 0;
};

archive::MeshVisual GroundGridMesh(const GroundGrid& grid);

} // namespace demo
