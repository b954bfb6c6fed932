/*
 * Renders animated surfaces into the software frame's ordering table. A Render call blends the
 * vertices into a shared work array, clips the triangles at the near distance, then picks a bucket
 * for each result and inserts its screen record. The textured path adds the depth fade and a
 * texture chosen by phase. Because the work arrays are overwritten by each call, Render calls for
 * one kind of surface must not overlap.
 */
#include "render_soft/surface/PSXSurface.h"

#include "graphics/system3d/Truncate.h"
#include "render_soft/surface/SurfaceProjection.h"

#include <array>

namespace {

// The work vertices, one array for each kind, shared by every surface of that kind.
std::array<WorkVertex, kSurfaceVertexLimit> untexturedWork;
std::array<WorkVertex, kSurfaceVertexLimit> texturedWork;

CSoftFrame* SoftFrame() {
    return dynamic_cast<CSoftFrame*>(GetRenderFrame());
}

} // namespace

void C3DPSXSurfaceG3::Render(IRVDisplay*, int32_t, int32_t frameP, int32_t frameQ, float weight, float,
                             uint32_t, const ObjectTransform& placement) {
    CSoftFrame* frame = SoftFrame();
    if (!frame) {
        return;
    }
    const SurfaceRecord& record = Record();
    const SurfaceView view = MakeSurfaceView(*frame, placement);
    // The null fade leaves the colours undimmed. The array must hold record.vertexCount vertices,
    // as BlendVertices does no bounds check.
    BlendVertices(record, view, frameP, frameQ, weight, nullptr, untexturedWork.data());
    OrderingTable& table = frame->GetOrderingTable();
    ClipTriangles(record, untexturedWork.data(),
                  [&](const WorkVertex& a, const WorkVertex& b, const WorkVertex& c) {
                      // No bucket means the triangle lies outside the table's depth range; it is
                      // skipped before any projection work.
                      if (const std::optional<int32_t> bucket = TriangleBucket(a, b, c, GetOrderingBias())) {
                          table.InsertG3(*bucket, MakeG3(a, b, c, view, record));
                      }
                  });
}

void C3DPSXSurfaceGT3::Render(IRVDisplay*, int32_t, int32_t frameP, int32_t frameQ, float weight, float phase,
                              uint32_t, const ObjectTransform& placement) {
    CSoftFrame* frame = SoftFrame();
    if (!frame) {
        return;
    }
    const SurfaceRecord& record = Record();
    const SurfaceView view = MakeSurfaceView(*frame, placement);
    const DepthFade fade = CurrentDepthFade();
    BlendVertices(record, view, frameP, frameQ, weight, &fade, texturedWork.data());
    const uint16_t texture = TextureAt(phase);
    OrderingTable& table = frame->GetOrderingTable();
    ClipTriangles(record, texturedWork.data(),
                  [&](const WorkVertex& a, const WorkVertex& b, const WorkVertex& c) {
                      if (const std::optional<int32_t> bucket = TriangleBucket(a, b, c, GetOrderingBias())) {
                          table.InsertGT3(*bucket, MakeGT3(a, b, c, view, record, texture));
                      }
                  });
}

uint16_t C3DPSXSurfaceGT3::TextureAt(float phase) const {
    const std::span<const uint16_t> ids = Record().textureIds;
    const int32_t count = static_cast<int32_t>(ids.size());
    // An empty list has no valid index and would make the count of the remainder zero.
    if (count == 0) {
        return 0;
    }
    // With 4 ids, phase 0.6 gives 2.4 and so entry 2, and phase 1.25 gives 5, which wraps to entry
    // 1.
    return ids[static_cast<size_t>(TruncatedRemainder(static_cast<float>(count) * phase, count))];
}
