#pragma once

#include "graphics/mesh/SurfaceRecord.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace d3dtest {

struct Vertex {
    int16_t x, y, z;
    uint8_t u, v;
};

struct Colour {
    uint8_t red, green, blue;
};

// The bytes of a mesh surface and the checked record over them, as mesh loading would give it: keyframes of
// vertices, one colour block (or one per keyframe with kSurfaceColoursPerFrame), triangles of three
// vertex indices. Neither copied nor moved: the record points into it.
class TestSurface {
public:
    TestSurface(uint8_t kind, uint8_t flags, const std::vector<std::vector<Vertex>>& keyframes,
                const std::vector<std::vector<Colour>>& colourBlocks,
                const std::vector<std::array<int, 3>>& tris, std::vector<uint16_t> textureIds = {})
        : ids_(std::move(textureIds)) {
        for (const std::vector<Vertex>& keyframe : keyframes) {
            for (const Vertex& v : keyframe) {
                const uint8_t bytes[8] = {Low(v.x), High(v.x), Low(v.y), High(v.y),
                                          Low(v.z), High(v.z), v.u,      v.v};
                frames_.insert(frames_.end(), bytes, bytes + 8);
            }
        }
        for (const std::vector<Colour>& block : colourBlocks) {
            for (const Colour& c : block) {
                colours_.insert(colours_.end(), {c.red, c.green, c.blue, 0});
            }
        }
        for (const std::array<int, 3>& t : tris) {
            const auto word = static_cast<uint32_t>(t[0] | t[1] << 10 | t[2] << 20);
            uint8_t bytes[4];
            std::memcpy(bytes, &word, 4);
            triangles_.insert(triangles_.end(), bytes, bytes + 4);
        }
        record.kind = kind;
        record.flags = flags;
        record.vertexCount = keyframes.empty() ? 0 : static_cast<int32_t>(keyframes[0].size());
        record.triangleCount = static_cast<int32_t>(tris.size());
        record.triangles = ByteView(triangles_.data(), triangles_.size());
        record.vertexFrames = ByteView(frames_.data(), frames_.size());
        record.colours = ByteView(colours_.data(), colours_.size());
        record.textureIds = ids_;
    }
    TestSurface(const TestSurface&) = delete;
    TestSurface& operator=(const TestSurface&) = delete;

    SurfaceRecord record;

private:
    static uint8_t Low(int16_t value) { return static_cast<uint8_t>(static_cast<uint16_t>(value) & 0xFF); }
    static uint8_t High(int16_t value) { return static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8); }

    std::vector<uint8_t> frames_;
    std::vector<uint8_t> colours_;
    std::vector<uint8_t> triangles_;
    std::vector<uint16_t> ids_;
};

// A square of side 2 x half at depth z facing the camera (texture (0, 0) top left), one colour, two
// triangles that run counter-clockwise on screen, which single-sided surfaces keep.
inline std::vector<Vertex> Square(int16_t cx, int16_t cy, int16_t half, int16_t z) {
    return {{static_cast<int16_t>(cx - half), static_cast<int16_t>(cy + half), z, 0, 0},
            {static_cast<int16_t>(cx + half), static_cast<int16_t>(cy + half), z, 255, 0},
            {static_cast<int16_t>(cx - half), static_cast<int16_t>(cy - half), z, 0, 255},
            {static_cast<int16_t>(cx + half), static_cast<int16_t>(cy - half), z, 255, 255}};
}

inline const std::vector<std::array<int, 3>> kSquareTriangles{{0, 2, 1}, {1, 2, 3}};

} // namespace d3dtest
