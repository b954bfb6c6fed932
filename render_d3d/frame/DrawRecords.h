#pragma once

#include "graphics/BlendMode.h"

#include <cstdint>
#include <type_traits>

class C3DSurface;

// The draw records of a frame, taken from its render heap and linked into the lists that EndScene draws.

enum class DrawKind : uint32_t { TexturedSurface = 0, UntexturedSurface = 1, Quad = 2 };

// The head every record of the depth buckets begins with.
struct DrawRecord {
    DrawKind kind;
    DrawRecord* next;
};

// One mesh surface with its placement: world is a row-vector 4x4 matrix whose rows 0-2 are the columns of
// the rotation and row 3 the position. surface is the renderer's textured surface for kind 0, its untextured
// one for kind 1.
struct SurfaceDrawRecord : DrawRecord {
    BlendMode mode;
    float world[16];
    float t; // keyframe blend factor
    int32_t keyA;
    int32_t keyB;
    const C3DSurface* surface;
    uint32_t textureId; // textured records only
};

// A camera-facing quad projected to pixels of the back buffer: corner 0 takes the texture's bottom left,
// 1 its top left, 2 its bottom right, 3 its top right.
struct QuadCorner {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t alpha; // not drawn
    float x;
    float y;
};

struct QuadRecord {
    QuadCorner corners[4];
    float z; // projected depth, 0 near .. 1 far
    uint32_t textureId;
    BlendMode mode;
};

// A quad in a depth bucket (kind 2).
struct QuadRef : DrawRecord {
    QuadRecord quad;
};

static_assert(std::is_trivially_destructible_v<SurfaceDrawRecord> &&
              std::is_trivially_destructible_v<QuadRef>);
