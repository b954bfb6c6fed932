#pragma once

#include "tools/archive/GraphicsRecords.h"

namespace gfxtest {

// A mesh visual with an untextured and a textured surface, one triangle each, over two vertex frames; the
// textured one has colours per frame and two textures. Track 0 loops over frames 0 and 1.
inline archive::MeshVisual TwoSurfaceMesh() {
    archive::MeshSurface g3;
    g3.kind = 1;
    g3.frames = {{{0, 0, 0}, {100, 0, 0}, {0, 100, 0}}, {{0, 0, 10}, {100, 0, 10}, {0, 100, 10}}};
    g3.colours = {{{200, 0, 0}, {0, 200, 0}, {0, 0, 200}}};
    g3.triangles = {{0, 1, 2}};
    g3.centre = {30, 30, 0};
    g3.radius = 80;
    archive::MeshSurface gt3;
    gt3.kind = 3;
    gt3.flags = 0x04 | 0x01;
    gt3.frames = {{{0, 0, 0, 0, 0}, {50, 0, 0, 255, 0}, {0, 50, 0, 0, 255}},
                  {{0, 0, 20, 0, 0}, {50, 0, 20, 255, 0}, {0, 50, 20, 0, 255}}};
    gt3.colours = {{{128, 128, 128}, {128, 128, 128}, {128, 128, 128}},
                   {{64, 64, 64}, {64, 64, 64}, {64, 64, 64}}};
    gt3.triangles = {{0, 2, 1}};
    gt3.radius = 60;
    gt3.orderingBias = 3;
    gt3.textureIds = {5, 6};
    archive::MeshVisual mesh;
    mesh.surfaces = {g3, gt3};
    mesh.tracks = {{2, 2, true, 0}};
    mesh.keys = {{0, 0}, {0, 1}};
    return mesh;
}

} // namespace gfxtest
