/*
 * Carries surface vertices from packed mesh frames to screen primitives. A view is built from the
 * camera pose and the mesh placement, BlendVertices uses it to fill an array of view-space work
 * vertices, and the templates in the header clip the triangles of that array through NearPoint.
 * Each clipped triangle then gets a depth bucket and is projected into a G3 or GT3 record.
 * Clipping must come before projection, since ProjectPoint divides by z without a check.
 */
#include "render_soft/surface/SurfaceProjection.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "graphics/engine/GraphicEngine.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/system3d/Truncate.h"

#include <cmath>

namespace {

// Averages three depths and divides by 16 in one factor, 1 / (3 x 16); the minus makes depths in
// front of the camera positive. Three vertices at z -1600 sum to -4800 and give 100.
constexpr float kMinusOneOver48 = -1.0f / 48.0f;
constexpr int32_t kLastBucket = OrderingTable::kBucketCount - 1;

struct Channels {
    float red;
    float green;
    float blue;
};

Channels ReadColour(const SurfaceRecord& record, int32_t frame, int32_t index) {
    const size_t at = record.ColourOffset(frame, index);
    return {static_cast<float>(record.colours.U8(at + kSurfaceColourRedOffset)),
            static_cast<float>(record.colours.U8(at + kSurfaceColourGreenOffset)),
            static_cast<float>(record.colours.U8(at + kSurfaceColourBlueOffset))};
}

Vector3 ReadPosition(const SurfaceRecord& record, size_t at) {
    return {static_cast<float>(record.vertexFrames.I16(at + kSurfaceVertexXOffset)),
            static_cast<float>(record.vertexFrames.I16(at + kSurfaceVertexYOffset)),
            static_cast<float>(record.vertexFrames.I16(at + kSurfaceVertexZOffset))};
}

uint32_t PackMasked(const Channels& c) {
    // Truncates, then clears the low three bits: 205.7 becomes 205 and is packed as 200.
    const auto channel = [](float value) { return static_cast<uint32_t>(TruncateToInt32(value)) & 0xF8u; };
    return channel(c.red) << 16 | channel(c.green) << 8 | channel(c.blue);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

uint32_t LerpColour(uint32_t a, uint32_t b, float t) {
    uint32_t packed = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const float from = static_cast<float>((a >> shift) & 0xFF);
        const float to = static_cast<float>((b >> shift) & 0xFF);
        // Each channel is blended on its own so that nothing carries into its neighbour: 64 to 128
        // at t 0.25 gives 80.
        packed |= (static_cast<uint32_t>(TruncateToInt32(Lerp(from, to, t))) & 0xFFu) << shift;
    }
    return packed;
}

} // namespace

SurfaceView MakeSurfaceView(const CSoftFrame& frame, const ObjectTransform& placement) {
    SurfaceView view;
    ObjectTransform inverse;
    ObjectTransformInverse(inverse, frame.GetCameraPose());
    // The placement applies first and the camera's inverse second, taking mesh points through
    // world space into view space.
    ObjectTransformCompose(view.meshToView, inverse, placement);
    view.scaleX = frame.GetProjScaleX();
    view.scaleY = frame.GetProjScaleY();
    view.halfWidth = static_cast<float>(FrameWidth(frame.GetFrameSize()) / 2);
    view.halfHeight = static_cast<float>(FrameHeight(frame.GetFrameSize()) / 2);
    return view;
}

DepthFade CurrentDepthFade() {
    const auto* engine = GetInterfaceAs<IRVGraphicSystem>(GraphicEngineComponentId, GraphicSystemInterfaceId);
    if (!engine) {
        return {false, 0.0f};
    }
    return {engine->GetSettingInt(GraphicsSettings::kDepthFade) != 0,
            engine->GetSettingFloat(GraphicsSettings::kDepthFadeStart)};
}

void BlendVertices(const SurfaceRecord& record, const SurfaceView& view, int32_t frameP, int32_t frameQ,
                   float weight, const DepthFade* fade, WorkVertex* out) {
    const bool single = frameP == frameQ;
    // At weight 0 frame P's colours are already the answer, so frame Q's are not read.
    const bool blendColours = !single && record.ColoursPerFrame() && weight != 0.0f;
    const float keep = 1.0f - weight;
    for (int32_t i = 0; i < record.vertexCount; ++i) {
        const size_t atP = record.VertexOffset(frameP, i);
        Vector3 position = ReadPosition(record, atP);
        float u = static_cast<float>(record.vertexFrames.U8(atP + kSurfaceVertexUOffset));
        float v = static_cast<float>(record.vertexFrames.U8(atP + kSurfaceVertexVOffset));
        Channels colour = ReadColour(record, frameP, i);
        if (!single) {
            const size_t atQ = record.VertexOffset(frameQ, i);
            const Vector3 q = ReadPosition(record, atQ);
            position = {keep * position.x + weight * q.x, keep * position.y + weight * q.y,
                        keep * position.z + weight * q.z};
            u = keep * u + weight * static_cast<float>(record.vertexFrames.U8(atQ + kSurfaceVertexUOffset));
            v = keep * v + weight * static_cast<float>(record.vertexFrames.U8(atQ + kSurfaceVertexVOffset));
            if (blendColours) {
                const Channels cq = ReadColour(record, frameQ, i);
                colour = {keep * colour.red + weight * cq.red, keep * colour.green + weight * cq.green,
                          keep * colour.blue + weight * cq.blue};
            }
        }
        WorkVertex& work = out[i];
        Vector3 seen;
        ObjectTransformPoint(seen, view.meshToView, position);
        work.x = seen.x;
        work.y = seen.y;
        work.z = seen.z;
        work.u = u;
        work.v = v;
        if (fade && fade->on) {
            // seen.z is negative ahead of the camera, so f falls with distance: start 1000 and z
            // -3048 give 0.5. Points with f at 1 or more keep their colour rather than brighten,
            // and f at or below 0 gives black.
            const float f = 1.0f + (fade->start + seen.z) / 4096.0f;
            if (f < 1.0f) {
                const float scale = f > 0.0f ? f : 0.0f;
                colour = {colour.red * scale, colour.green * scale, colour.blue * scale};
            }
        }
        work.colour = PackMasked(colour);
    }
}

WorkVertex NearPoint(const WorkVertex& a, const WorkVertex& b) {
    // One end must be near and the other not, as ClipTriangle ensures; the z values then differ
    // and the divisor is not zero. From z -50 to z -250, t is -50 / -200, or 0.25.
    const float t = (kNearPlaneZ - a.z) / (b.z - a.z);
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t), LerpColour(a.colour, b.colour, t),
            Lerp(a.u, b.u, t), Lerp(a.v, b.v, t)};
}

std::optional<int32_t> TriangleBucket(const WorkVertex& a, const WorkVertex& b, const WorkVertex& c,
                                      int32_t orderingBias) {
    const float depth = (a.z + b.z + c.z) * kMinusOneOver48;
    // Values between -1 and 0 pass because the cast truncates them to bucket 0. The negated test
    // also drops a NaN depth, which fails both comparisons.
    if (!(depth > -1.0f && depth < static_cast<float>(OrderingTable::kBucketCount))) {
        return std::nullopt;
    }
    // Added in 64 bits so that an extreme bias cannot overflow before the clamp; bucket 2000 with
    // bias 100 ends at 2047.
    const int64_t bucket = int64_t{static_cast<int32_t>(depth)} + orderingBias;
    return static_cast<int32_t>(bucket < 0 ? 0 : bucket > kLastBucket ? kLastBucket : bucket);
}

void ProjectPoint(const WorkVertex& p, const SurfaceView& view, int32_t& x, int32_t& y) {
    // z is negative in front of the camera, so x / z is negated to keep right positive, while y /
    // z already turns y-up into rows that grow downward. With scale 1 and half width 320, x 50 at
    // z -100 lands on column 480.
    x = TruncateToInt32(-(p.x / p.z) * view.scaleX * view.halfWidth + view.halfWidth);
    y = TruncateToInt32((p.y / p.z) * view.scaleY * view.halfHeight + view.halfHeight);
}

G3Primitive MakeG3(const WorkVertex& a, const WorkVertex& b, const WorkVertex& c, const SurfaceView& view,
                   const SurfaceRecord& record) {
    G3Primitive primitive{};
    // Swapping b and c reverses the triangle's winding. MakeGT3 does the same, so change both
    // together.
    const WorkVertex* order[3] = {&a, &c, &b};
    for (int i = 0; i < 3; ++i) {
        G3Vertex& vertex = primitive.vertices[i];
        ProjectPoint(*order[i], view, vertex.x, vertex.y);
        vertex.colour = order[i]->colour;
    }
    primitive.blendMode = record.BlendMode();
    primitive.doubleSided = record.flags & kSurfaceDoubleSided;
    return primitive;
}

GT3Primitive MakeGT3(const WorkVertex& a, const WorkVertex& b, const WorkVertex& c, const SurfaceView& view,
                     const SurfaceRecord& record, uint16_t textureId) {
    GT3Primitive primitive{};
    const WorkVertex* order[3] = {&a, &c, &b};
    for (int i = 0; i < 3; ++i) {
        GT3Vertex& vertex = primitive.vertices[i];
        ProjectPoint(*order[i], view, vertex.x, vertex.y);
        vertex.colour = order[i]->colour;
        // Fractions left by frame blending or clipping are cut off, so 200.7 is stored as 200.
        vertex.u = static_cast<uint16_t>(TruncateToInt32(order[i]->u));
        vertex.v = static_cast<uint16_t>(TruncateToInt32(order[i]->v));
    }
    primitive.textureId = textureId;
    primitive.blendMode = record.BlendMode();
    primitive.doubleSided = record.flags & kSurfaceDoubleSided;
    return primitive;
}
