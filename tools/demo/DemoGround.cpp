/*
 * Builds one mesh for both drawing and collision: a flat square of textured cells, two triangles
 * each, with the same triangles listed in a single quadtree leaf over the whole square. Vertices
 * and triangles are gathered in one pass over the cells. The colours and the frame are then made
 * from the finished vertex list, and the mesh copies the surface last, so nothing may be added to
 * the surface after that.
 */
#include "tools/demo/DemoGround.h"

#include "graphics/BlendMode.h"
#include "graphics/mesh/SurfaceRecord.h"

#include <array>
#include <cmath>

namespace demo {

archive::MeshVisual GroundGridMesh(const GroundGrid& grid) {
    archive::MeshSurface surface;
    surface.kind = 3;
    surface.flags = SurfaceBlendModeFlags(BlendMode::Opaque);
    // Half the square's diagonal, rounded up: a half width of 2400 gives 3394.1, stored as 3395.
    surface.radius = static_cast<uint16_t>(std::ceil(grid.halfWidth * std::sqrt(2.0)));
    surface.textureIds = {static_cast<uint16_t>(grid.textureId)};
    const double cell = 2.0 * grid.halfWidth / grid.cells;
    const int corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const uint8_t texture[4][2] = {{0, 255}, {255, 255}, {255, 0}, {0, 0}};
    std::vector<archive::MeshVertex> vertices;
    archive::QuadLeafEntry leaf;
    leaf.id = grid.entryId;
    for (int row = 0; row < grid.cells; ++row) {
        for (int column = 0; column < grid.cells; ++column) {
            // Cells share no vertices, since neighbours need different texture coordinates at a
            // common corner. The 16-bit numbers reach 128 cells a side: 65536 vertices and 32768
            // triangles.
            const auto first = static_cast<uint16_t>(vertices.size());
            for (int k = 0; k < 4; ++k) {
                vertices.push_back(
                    {static_cast<int16_t>(std::lround(-grid.halfWidth + cell * (column + corner[k][0]))),
                     static_cast<int16_t>(std::lround(-grid.halfWidth + cell * (row + corner[k][1]))),
                     static_cast<int16_t>(std::lround(grid.height)), texture[k][0], texture[k][1]});
            }
            for (const auto& triangle : {std::array<uint16_t, 3>{first, static_cast<uint16_t>(first + 1),
                                                                 static_cast<uint16_t>(first + 2)},
                                         std::array<uint16_t, 3>{first, static_cast<uint16_t>(first + 2),
                                                                 static_cast<uint16_t>(first + 3)}}) {
                // Read before the push, the size is the number the triangle is about to get.
                leaf.triangles.push_back(static_cast<int16_t>(surface.triangles.size()));
                surface.triangles.push_back(triangle);
            }
        }
    }
    surface.colours = {std::vector<archive::MeshColour>(vertices.size(), {200, 200, 200})};
    surface.frames = {vertices};
    archive::MeshVisual mesh;
    mesh.surfaces = {surface};
    mesh.tracks = {{1, 1, false, 0}};
    mesh.keys = {{0, 0}};
    mesh.quadNodes = {archive::QuadNode{-grid.halfWidth,
                                        -grid.halfWidth,
                                        grid.halfWidth,
                                        grid.halfWidth,
                                        {},
                                        std::vector<archive::QuadLeafEntry>{leaf}}};
    return mesh;
}

} // namespace demo
