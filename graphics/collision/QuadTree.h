#pragma once

#include "foundation/util/ByteView.h"
#include "graphics/collision/QuadTreeRecord.h"

#include <cstdint>
#include <span>
#include <string>

class C3DSurface;
class CMeshBlockMap;
class ObjectArena;

// One entry of a quadtree leaf: triangles of one surface of the mesh, by their index in its triangle table.
struct QuadLeafEntry {
    int16_t id;
    const C3DSurface* surface;
    ByteView triangles; // i16 triangle indices, each inside the surface's triangle table
    int32_t triangleCount;

    int32_t Triangle(int32_t index) const {
        return triangles.I16(static_cast<size_t>(index) * kQuadLeafTriangleSize);
    }
};

// A leaf list (layout in QuadTreeRecord.h).
struct QuadLeafList {
    std::span<const QuadLeafEntry> entries;
};

// A quadtree node (layout in QuadTreeRecord.h) over the mesh's triangles in the x-y plane. A node with a leaf
// list is a leaf.
class CQuadNode {
public:
    enum Child { LowXHighY = 0, HighXHighY = 1, LowXLowY = 2, HighXLowY = 3 };

    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    const CQuadNode* children[4] = {nullptr, nullptr, nullptr, nullptr};
    const QuadLeafList* leaf = nullptr;
};

// Deeper trees are refused.
inline constexpr int kQuadTreeDepthLimit = 64;

// Builds the tree whose root the stored reference names (references count from base), each node and leaf
// list once per image. Every leaf entry must name a surface of the mesh that was built already. Null with
// the reason when a node or list lies outside the image, the tree is deeper than the limit or reaches a
// node again below itself, or an entry fails its checks.
const CQuadNode* BuildQuadTree(ByteView base, uint32_t root, ObjectArena& arena, CMeshBlockMap& map,
                               std::string& error);
