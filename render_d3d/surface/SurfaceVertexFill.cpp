/*
 * Produces the vertex and index data of surface draws on the CPU. MakeVertexFillContext first
 * captures the frame's current matrices and depth-fade settings; the two fill functions then take
 * each vertex through blending between keyframes, optional translation, darkening by view depth
 * and packing of the colour. UnpackTriangles supplies the matching indices. The context is a
 * snapshot, so it has to be made after the world matrix of the draw is set.
 */
#include "render_d3d/surface/SurfaceVertexFill.h"

#include "graphics/engine/GraphicsSettings.h"
#include "graphics/system3d/Truncate.h"
#include "render_d3d/frame/D3DFrame.h"

#include <algorithm>

namespace {

// Depth over which the darkening goes from full colour to black.
constexpr float kDarkeningRange = 4096.0f;

struct Channels {
    float red;
    float green;
    float blue;
};

struct BlendedVertex {
    float x, y, z;
    float u, v;
    Channels colour;
};

// Gives a at t = 0 and b at t = 1.
float Blend(float a, float b, float t) {
    return a * (1.0f - t) + b * t;
}

Channels ReadColour(const SurfaceRecord& record, int32_t frame, int32_t index) {
    const size_t at = record.ColourOffset(frame, index);
    return {static_cast<float>(record.colours.U8(at + kSurfaceColourRedOffset)),
            static_cast<float>(record.colours.U8(at + kSurfaceColourGreenOffset)),
            static_cast<float>(record.colours.U8(at + kSurfaceColourBlueOffset))};
}

// Vertex index blended between the keyframes; a textured surface with equal keyframes takes keyA alone.
BlendedVertex BlendVertex(const SurfaceRecord& record, float t, int32_t keyA, int32_t keyB, int32_t index,
                          bool textured) {
    const ByteView frames = record.vertexFrames;
    const size_t a = record.VertexOffset(keyA, index);
    const size_t b = record.VertexOffset(keyB, index);
    const auto coordinate = [&](size_t offset) {
        const float from = static_cast<float>(frames.I16(a + offset));
        // With equal keyframes the blend could only add rounding error, so the stored value is
        // taken as it is.
        return textured && keyA == keyB ? from : Blend(from, static_cast<float>(frames.I16(b + offset)), t);
    };
    const auto texturePosition = [&](size_t offset) {
        const float from = static_cast<float>(frames.U8(a + offset));
        // Texture positions are stored as bytes, so 0 becomes 0.0 and 255 becomes 1.0.
        return (textured && keyA == keyB ? from : Blend(from, static_cast<float>(frames.U8(b + offset)), t)) /
               255.0f;
    };
    BlendedVertex vertex{coordinate(kSurfaceVertexXOffset),      coordinate(kSurfaceVertexYOffset),
                         coordinate(kSurfaceVertexZOffset),      texturePosition(kSurfaceVertexUOffset),
                         texturePosition(kSurfaceVertexVOffset), ReadColour(record, keyA, index)};
    // Without colours per frame, or at t = 0, the colour read for keyA is already the result.
    if (record.ColoursPerFrame() && t != 0.0f) {
        const Channels to = ReadColour(record, keyB, index);
        vertex.colour = {Blend(vertex.colour.red, to.red, t), Blend(vertex.colour.green, to.green, t),
                         Blend(vertex.colour.blue, to.blue, t)};
    }
    return vertex;
}

// Scales the colour down with the distance from the viewer, leaving it unchanged up to
// darkenStart.
void Darken(const VertexFillContext& context, BlendedVertex& vertex) {
    if (!context.darken) {
        return;
    }
    const float* m = context.worldView;
    // Only the z column of world x view is needed: the dot product with (x, y, z, 1) is the view
    // depth.
    const float depth = vertex.x * m[2] + vertex.y * m[6] + vertex.z * m[10] + m[14];
    // With darkenStart 1000, depth 3048 gives f = 1 - 2048 / 4096 = 0.5, and from depth 5096 on
    // the vertex is black.
    const float f = 1.0f + (context.darkenStart - depth) / kDarkeningRange;
    if (f < 1.0f) {
        const float scale = f > 0.0f ? f : 0.0f;
        vertex.colour = {vertex.colour.red * scale, vertex.colour.green * scale, vertex.colour.blue * scale};
    }
}

// Drops the fraction and clamps, so the result is also a valid index into a 256-entry gamma table.
uint8_t ChannelByte(float value) {
    return static_cast<uint8_t>(std::clamp(TruncateToInt32(value), 0, 255));
}

} // namespace

VertexFillContext MakeVertexFillContext(const CD3DFrame& frame) {
    VertexFillContext context{};
    const float* world = frame.GetWorldMatrix();
    const float* view = frame.GetViewMatrix().m;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // World comes first in the product because positions are row vectors: v x world x
            // view.
            context.worldView[4 * r + c] = world[4 * r] * view[c] + world[4 * r + 1] * view[4 + c] +
                                           world[4 * r + 2] * view[8 + c] + world[4 * r + 3] * view[12 + c];
        }
    }
    // Without settings the context keeps its zeroed values, so nothing is darkened.
    if (const GraphicsSettings* settings = frame.GetSettings()) {
        context.darken = settings->Int(GraphicsSettings::kDepthFade) != 0;
        context.darkenStart = settings->Float(GraphicsSettings::kDepthFadeStart);
    }
    return context;
}

void FillColourVertices(const SurfaceRecord& record, float t, int32_t keyA, int32_t keyB,
                        const VertexFillContext& context, const GammaTables& gamma,
                        platform::GpuColourVertex* out) {
    for (int32_t i = 0; i < record.vertexCount; ++i) {
        BlendedVertex vertex = BlendVertex(record, t, keyA, keyB, i, false);
        Darken(context, vertex);
        // The gamma tables apply after blending and darkening, which work on the stored values.
        // The top byte 0x80 is alpha 128, followed by red, green and blue.
        const uint32_t diffuse = 0x80000000u | uint32_t{gamma.red[ChannelByte(vertex.colour.red)]} << 16 |
                                 uint32_t{gamma.green[ChannelByte(vertex.colour.green)]} << 8 |
                                 gamma.blue[ChannelByte(vertex.colour.blue)];
        out[i] = {vertex.x, vertex.y, vertex.z, diffuse};
    }
}

void FillTexturedVertices(const SurfaceRecord& record, float t, int32_t keyA, int32_t keyB,
                          const VertexFillContext& context, const float* translation,
                          platform::GpuTexturedVertex* out) {
    for (int32_t i = 0; i < record.vertexCount; ++i) {
        BlendedVertex vertex = BlendVertex(record, t, keyA, keyB, i, true);
        // The translation has to come before Darken: a batch has an identity world matrix, so the
        // depth would otherwise be measured from the untranslated vertex.
        if (translation) {
            vertex.x += translation[0];
            vertex.y += translation[1];
            vertex.z += translation[2];
        }
        Darken(context, vertex);
        // No gamma here, unlike the untextured fill: the texels themselves went through the tables
        // at upload.
        const uint32_t diffuse = 0xFF000000u | uint32_t{ChannelByte(vertex.colour.red)} << 16 |
                                 uint32_t{ChannelByte(vertex.colour.green)} << 8 |
                                 ChannelByte(vertex.colour.blue);
        out[i] = {vertex.x, vertex.y, vertex.z, diffuse, vertex.u, vertex.v};
    }
}

int32_t UnpackTriangles(const SurfaceRecord& record, int32_t base, uint16_t* out) {
    for (int32_t i = 0; i < record.triangleCount; ++i) {
        const uint32_t triangle = record.Triangle(i);
        for (int corner = 0; corner < 3; ++corner) {
            // With base 100, a triangle of corners 0, 2, 5 becomes 100, 102, 105. The sum must fit
            // 16 bits, as the cast would wrap it.
            out[3 * i + corner] = static_cast<uint16_t>(base + TriangleCorner(triangle, corner));
        }
    }
    return 3 * record.triangleCount;
}
