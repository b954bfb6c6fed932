/*
 * Turns a Render call into a queued draw record and, later, that record into vertices and indices.
 * Render checks that the surface can be drawn, builds its world matrix and queues it: untextured
 * surfaces go straight to the frame, textured ones through their CD3DTexture, which picks the
 * list. When the record is drawn, DrawIndexed fills a vertex buffer that the caller has already
 * locked, after the caller has set the world matrix, since the vertex fill reads it back from the
 * frame. FillBatch does the same for one part of a shared buffer and leaves the draw to its
 * caller.
 */
#include "render_d3d/surface/D3DSurface.h"

#include "graphics/GammaTables.h"
#include "graphics/system3d/Truncate.h"
#include "render_d3d/frame/D3DFrame.h"
#include "render_d3d/surface/SurfaceVertexFill.h"
#include "render_d3d/texture/D3DTexture.h"

#include <algorithm>
#include <iterator>

namespace {

// Flag bits of surfaces this build does not draw.
constexpr uint8_t kSkippedSurface = 0x90;

// Null when the process has no render frame or one of another type, in which case Render queues
// nothing.
CD3DFrame* HardwareFrame() {
    return dynamic_cast<CD3DFrame*>(GetRenderFrame());
}

// The vertex limit keeps DrawIndexed from writing past the end of the locked vertex buffer.
bool Drawable(const SurfaceRecord& record) {
    return (record.flags & kSkippedSurface) == 0 && record.vertexCount <= CD3DFrame::kVertexBufferSize;
}

// The placement as a row-vector matrix: rows 0-2 the rotation's columns, row 3 the position.
void WorldMatrix(const ObjectTransform& placement, float world[16]) {
    const float* r = placement.rotation.m;
    const Vector3& p = placement.position;
    const float rows[16] = {r[0], r[3], r[6], 0, r[1], r[4], r[7], 0, r[2], r[5], r[8], 0, p.x, p.y, p.z, 1};
    std::copy(std::begin(rows), std::end(rows), world);
}

// Double-sided surfaces must show from behind too, so nothing is culled for them.
platform::GpuCullMode CullFor(const SurfaceRecord& record) {
    return (record.flags & kSurfaceDoubleSided) != 0 ? platform::GpuCullMode::None
                                                     : platform::GpuCullMode::Clockwise;
}

} // namespace

void CD3DSurfaceG3::Render(IRVDisplay*, int32_t, int32_t frameP, int32_t frameQ, float weight, float,
                           uint32_t, const ObjectTransform& placement) {
    CD3DFrame* frame = HardwareFrame();
    if (!frame || !Drawable(Record())) {
        return;
    }
    float world[16];
    WorldMatrix(placement, world);
    // The weight becomes the record's t, and frameP and frameQ its keyA and keyB: weight 0 shows
    // frameP alone.
    frame->SubmitG3Surface(*this, world, weight, frameP, frameQ, Record().BlendMode());
}

void CD3DSurfaceG3::DrawIndexed(platform::GpuColourVertex* vertices, CD3DFrame& frame, float t, int32_t keyA,
                                int32_t keyB) const {
    const SurfaceRecord& record = Record();
    FillColourVertices(record, t, keyA, keyB, MakeVertexFillContext(frame), GetGammaTables(), vertices);
    // Three indices for each triangle, in scratch memory that the frame owns.
    uint16_t* indices = frame.IndexScratch(static_cast<size_t>(3 * record.triangleCount));
    const int32_t count = UnpackTriangles(record, 0, indices);
    // The cull mode is device state and may be left over from another surface, so it is set before
    // the draw.
    frame.GetDevice()->SetCullMode(CullFor(record));
    frame.DrawIndexedG3(indices, record.vertexCount, count);
}

void CD3DSurfaceGT3::Render(IRVDisplay*, int32_t, int32_t frameP, int32_t frameQ, float weight, float phase,
                            uint32_t, const ObjectTransform& placement) {
    CD3DFrame* frame = HardwareFrame();
    // An empty texture list is refused here, because TextureAt would then answer 0, which is not
    // an entry of the list.
    if (!frame || !Drawable(Record()) || Record().textureIds.empty()) {
        return;
    }
    CD3DTexture* texture = frame->GetTexture(TextureAt(phase));
    if (!texture) {
        return;
    }
    float world[16];
    WorldMatrix(placement, world);
    texture->SubmitGT3Surface(*this, world, weight, frameP, frameQ, Record().BlendMode());
}

void CD3DSurfaceGT3::DrawIndexed(platform::GpuTexturedVertex* vertices, CD3DFrame& frame, float t,
                                 int32_t keyA, int32_t keyB) const {
    const SurfaceRecord& record = Record();
    // The null translation leaves the vertices in model space; the device's world matrix places
    // them.
    FillTexturedVertices(record, t, keyA, keyB, MakeVertexFillContext(frame), nullptr, vertices);
    uint16_t* indices = frame.IndexScratch(static_cast<size_t>(3 * record.triangleCount));
    const int32_t count = UnpackTriangles(record, 0, indices);
    frame.GetDevice()->SetCullMode(CullFor(record));
    frame.DrawIndexedGT3(indices, record.vertexCount, count);
}

void CD3DSurfaceGT3::FillBatch(platform::GpuTexturedVertex* vertices, uint16_t* indices, int32_t vertexBase,
                               const float world[16], CD3DFrame& frame, float t, int32_t keyA,
                               int32_t keyB) const {
    const SurfaceRecord& record = Record();
    // world + 12 is row 3, the position. It is added to the vertices here because the batch is
    // drawn with an identity world matrix.
    FillTexturedVertices(record, t, keyA, keyB, MakeVertexFillContext(frame), world + 12,
                         vertices + vertexBase);
    UnpackTriangles(record, vertexBase, indices);
}

uint16_t CD3DSurfaceGT3::TextureAt(float phase) const {
    const std::span<const uint16_t> ids = Record().textureIds;
    const auto count = static_cast<int32_t>(ids.size());
    // With 4 textures, phase 0.6 gives 2.4 and so entry 2, while phase 1.25 gives 5 and wraps to
    // entry 1.
    return count == 0
               ? 0
               : ids[static_cast<size_t>(TruncatedRemainder(static_cast<float>(count) * phase, count))];
}
