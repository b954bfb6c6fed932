#pragma once

#include "foundation/util/ByteView.h"
#include "graphics/BlendMode.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class CMeshBlockMap;
class ObjectArena;

// The surface record of a mesh: {u32 kind (low three bits), 3 bytes, u8 flags, i16 vertex count, i16 triangle
// count, triangle table, vertex frames, i16 sphere centre x, y, z, u16 radius, i16 ordering bias, 2 bytes,
// colour table} and, textured, the texture list {u16, u16 count, table of references to u32 texture ids}.
// Triangles are u32 words of three 10-bit vertex indices; vertices {i16 x, y, z, u8 u, v}; colours {u8 red,
// green, blue, one byte}. References count from the mesh's relocation base.
inline constexpr size_t kSurfaceKindOffset = 0;
inline constexpr size_t kSurfaceFlagsOffset = 7;
inline constexpr size_t kSurfaceVertexCountOffset = 8;
inline constexpr size_t kSurfaceTriangleCountOffset = 10;
inline constexpr size_t kSurfaceTrianglesOffset = 12;
inline constexpr size_t kSurfaceVertexFramesOffset = 16;
inline constexpr size_t kSurfaceCentreOffset = 20; // x, y, z
inline constexpr size_t kSurfaceRadiusOffset = 26;
inline constexpr size_t kSurfaceOrderingBiasOffset = 28;
inline constexpr size_t kSurfaceColoursOffset = 32;
inline constexpr size_t kSurfaceTextureListOffset = 36; // textured only
inline constexpr size_t kSurfaceG3Size = 36;
inline constexpr size_t kSurfaceGT3Size = 40;

static_assert(kSurfaceColoursOffset + 4 == kSurfaceG3Size);
static_assert(kSurfaceTextureListOffset + 4 == kSurfaceGT3Size);

inline constexpr size_t kSurfaceTextureListSize = 8;
inline constexpr size_t kSurfaceTextureListCountOffset = 2;
inline constexpr size_t kSurfaceTextureListTableOffset = 4;
inline constexpr size_t kSurfaceTextureEntrySize = 4; // a reference to the u32 texture id

// A triangle word: three vertex indices of kSurfaceTriangleIndexBits each, corner 0 in the lowest bits.
inline constexpr size_t kSurfaceTriangleSize = 4;
inline constexpr int kSurfaceTriangleIndexBits = 10;

inline constexpr size_t kSurfaceVertexSize = 8;
inline constexpr size_t kSurfaceVertexXOffset = 0;
inline constexpr size_t kSurfaceVertexYOffset = 2;
inline constexpr size_t kSurfaceVertexZOffset = 4;
inline constexpr size_t kSurfaceVertexUOffset = 6;
inline constexpr size_t kSurfaceVertexVOffset = 7;

static_assert(kSurfaceVertexVOffset + 1 == kSurfaceVertexSize);

inline constexpr size_t kSurfaceColourSize = 4;
inline constexpr size_t kSurfaceColourRedOffset = 0;
inline constexpr size_t kSurfaceColourGreenOffset = 1;
inline constexpr size_t kSurfaceColourBlueOffset = 2;

// Surface kinds of the record's first word (low three bits).
inline constexpr uint8_t kSurfaceKindG3 = 1;
inline constexpr uint8_t kSurfaceKindGT3 = 3;

// Surface flags (the record's flag byte).
inline constexpr uint8_t kSurfaceDoubleSided = 0x01;
inline constexpr uint8_t kSurfaceColoursPerFrame = 0x04;
inline constexpr int kSurfaceBlendModeShift = 5; // two bits: the surface's BlendMode

inline constexpr uint8_t SurfaceBlendModeFlags(BlendMode mode) {
    return static_cast<uint8_t>(static_cast<uint8_t>(mode) << kSurfaceBlendModeShift);
}

// The surface renderers' work arrays hold this many vertices.
inline constexpr int32_t kSurfaceVertexLimit = 1024;

// A surface record of a mesh, read and checked: every table lies inside the image and every triangle's
// corners index the vertex table.
struct SurfaceRecord {
    uint8_t kind = 0;
    uint8_t flags = 0;
    int32_t vertexCount = 0;
    int32_t triangleCount = 0;
    ByteView triangles;    // triangleCount triangle words
    ByteView vertexFrames; // frame f: vertexCount vertices from vertex f x vertexCount; to the image end
    ByteView colours;      // one block of vertexCount colours, or one per frame; to the image end
    int16_t centre[3] = {0, 0, 0};
    uint16_t radius = 0;
    int16_t orderingBias = 0;             // as stored
    std::span<const uint16_t> textureIds; // textured: the texture list's ids, in list order

    ::BlendMode BlendMode() const { return static_cast<::BlendMode>((flags >> kSurfaceBlendModeShift) & 3); }
    bool ColoursPerFrame() const { return (flags & kSurfaceColoursPerFrame) != 0; }

    // Whether the vertex frames (and, with colours per frame, the colour blocks) hold frame f.
    bool HoldsFrame(int32_t frame) const;

    uint32_t Triangle(int32_t index) const {
        return triangles.U32(static_cast<size_t>(index) * kSurfaceTriangleSize);
    }
    // The vertex entry of vertex index in frame.
    size_t VertexOffset(int32_t frame, int32_t index) const {
        return (static_cast<size_t>(frame) * static_cast<size_t>(vertexCount) + static_cast<size_t>(index)) *
               kSurfaceVertexSize;
    }
    // The colour entry of vertex index for frame (the single block without colours per frame).
    size_t ColourOffset(int32_t frame, int32_t index) const {
        const size_t block = ColoursPerFrame() ? static_cast<size_t>(frame) : 0;
        return (block * static_cast<size_t>(vertexCount) + static_cast<size_t>(index)) * kSurfaceColourSize;
    }
};

// The three vertex indices of a triangle word.
inline int32_t TriangleCorner(uint32_t triangle, int corner) {
    return static_cast<int32_t>((triangle >> (kSurfaceTriangleIndexBits * corner)) &
                                ((1u << kSurfaceTriangleIndexBits) - 1));
}

// Reads the surface record at the start of record, whose references count from base; the texture ids go
// into the arena, the checks of its tables come out of the image's budget in map. false with the reason
// when the record fails its checks.
bool ReadSurfaceRecord(ByteView base, ByteView record, ObjectArena& arena, CMeshBlockMap& map,
                       SurfaceRecord& out, std::string& error);
