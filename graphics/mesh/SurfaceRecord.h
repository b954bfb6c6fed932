#pragma once

#include "foundation/util/ByteView.h"
#include "graphics/BlendMode.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class CMeshBlockMap;
class ObjectArena;

// Surface kinds of the record's first word (low three bits).
inline constexpr uint8_t kSurfaceKindG3 = 1;
inline constexpr uint8_t kSurfaceKindGT3 = 3;

// Surface flags (record byte 7).
inline constexpr uint8_t kSurfaceDoubleSided = 0x01;
inline constexpr uint8_t kSurfaceColoursPerFrame = 0x04;

// The surface renderers' work arrays hold this many vertices.
inline constexpr int32_t kSurfaceVertexLimit = 1024;

// A surface record of a mesh, read and checked: {u32 kind, 3 bytes, u8 flags, i16 vertex count, i16
// triangle count, triangle table, vertex frames, i16 sphere centre x, y, z, u16 radius, i16 ordering bias,
// 2 bytes, colour table} and, textured, the texture list {u16, u16 count, table of references to u32
// texture ids}. Every table lies inside the image and every triangle's corners index the vertex table.
struct SurfaceRecord {
    static constexpr size_t kG3Size = 36;
    static constexpr size_t kGT3Size = 40;
    static constexpr size_t kVertexSize = 8; // i16 x, y, z, u8 u, v
    static constexpr size_t kColourSize = 4; // u8 red, green, blue, one byte

    uint8_t kind = 0;
    uint8_t flags = 0;
    int32_t vertexCount = 0;
    int32_t triangleCount = 0;
    ByteView triangles;    // triangleCount u32, three 10-bit vertex indices each
    ByteView vertexFrames; // frame f: vertexCount vertices from vertex f x vertexCount; to the image end
    ByteView colours;      // one block of vertexCount colours, or one per frame; to the image end
    int16_t centre[3] = {0, 0, 0};
    uint16_t radius = 0;
    int16_t orderingBias = 0;             // as stored
    std::span<const uint16_t> textureIds; // textured: the texture list's ids, in list order

    ::BlendMode BlendMode() const { return static_cast<::BlendMode>((flags >> 5) & 3); }
    bool ColoursPerFrame() const { return (flags & kSurfaceColoursPerFrame) != 0; }

    // Whether the vertex frames (and, with colours per frame, the colour blocks) hold frame f.
    bool HoldsFrame(int32_t frame) const;

    uint32_t Triangle(int32_t index) const { return triangles.U32(static_cast<size_t>(index) * 4); }
    // The vertex entry of vertex index in frame.
    size_t VertexOffset(int32_t frame, int32_t index) const {
        return (static_cast<size_t>(frame) * static_cast<size_t>(vertexCount) + static_cast<size_t>(index)) *
               kVertexSize;
    }
    // The colour entry of vertex index for frame (the single block without colours per frame).
    size_t ColourOffset(int32_t frame, int32_t index) const {
        const size_t block = ColoursPerFrame() ? static_cast<size_t>(frame) : 0;
        return (block * static_cast<size_t>(vertexCount) + static_cast<size_t>(index)) * kColourSize;
    }
};

// The three vertex indices of a triangle word.
inline int32_t TriangleCorner(uint32_t triangle, int corner) {
    return static_cast<int32_t>((triangle >> (10 * corner)) & 0x3FF);
}

// Reads the surface record at the start of record, whose references count from base; the texture ids go
// into the arena, the checks of its tables come out of the image's budget in map. false with the reason
// when the record fails its checks.
bool ReadSurfaceRecord(ByteView base, ByteView record, ObjectArena& arena, CMeshBlockMap& map,
                       SurfaceRecord& out, std::string& error);
