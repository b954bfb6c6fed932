#pragma once

#include "graphics/camera/CameraVisualRecord.h"
#include "graphics/collision/QuadTreeRecord.h"
#include "graphics/mesh/MeshVisualRecord.h"
#include "graphics/mesh/SurfaceRecord.h"
#include "tools/archive/RecordBuilder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Record builders of the graphics library's resource types: camera visuals and mesh visuals.
namespace archive {

// 2000: the camera visual record.
RecordBuilder CameraVisualRecord(float fov, float farDistance);

// One vertex of a vertex frame: mesh units and the texture position 0..255.
struct MeshVertex {
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
    uint8_t u = 0;
    uint8_t v = 0;
};

struct MeshColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// A surface: kind 1 untextured, 3 textured (any other kind is written as given). Every frame holds the
// same number of vertices; colours hold one block of that many, or one per frame (flag bit 2).
struct MeshSurface {
    uint8_t kind = 1;
    uint8_t flags = 0;
    std::vector<std::vector<MeshVertex>> frames;
    std::vector<std::vector<MeshColour>> colours;
    std::vector<std::array<uint16_t, 3>> triangles;
    std::array<int16_t, 3> centre{};
    uint16_t radius = 0;
    int16_t orderingBias = 0;
    std::vector<uint32_t> textureIds; // textured: the texture list
};

struct MeshTrack {
    uint16_t framePeriod = 1;
    uint16_t keyCount = 1;
    bool looping = false;
    uint16_t firstKey = 0;
};

struct MeshKey {
    int16_t fraction = 0; // 4.12 fixed point
    int16_t frame = 0;
};

// A leaf entry: triangles of one surface (index into MeshVisual::surfaces) by triangle index.
struct QuadLeafEntry {
    int16_t id = 0;
    size_t surface = 0;
    std::vector<int16_t> triangles;
};

// A quadtree node; children name other nodes by index, in the child order of QuadTreeRecord.h, so nodes may
// be shared. A node with entries is a leaf.
struct QuadNode {
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    std::array<std::optional<size_t>, 4> children;
    std::optional<std::vector<QuadLeafEntry>> leaf;
};

// 2001: the mesh visual record, then its tables. The surface table names surfaces by index (default: each
// surface once, in order); node 0 is the quadtree root.
struct MeshVisual {
    std::vector<MeshSurface> surfaces;
    std::optional<std::vector<size_t>> surfaceTable;
    std::vector<MeshTrack> tracks;
    std::vector<MeshKey> keys;
    std::vector<QuadNode> quadNodes;
    std::array<uint8_t, 16> blockA{};
    std::array<uint8_t, 24> blockB{};
};

// Where the parts of a built mesh visual lie, from the record start, so tests can damage them.
struct MeshVisualLayout {
    size_t trackTable = 0;
    size_t keyTable = 0;
    size_t surfaceTable = 0;
    std::vector<size_t> surfaces;
    std::vector<size_t> quadNodes;
};

RecordBuilder MeshVisualRecord(const MeshVisual& mesh, MeshVisualLayout* layout = nullptr);

} // namespace archive
