/*
 * Turns the raw bytes of a mesh's surface into a SurfaceRecord. ReadSurfaceRecord goes from cheap
 * checks to costly ones: kind and size, counts, table extents, then the budget, and only after
 * that the loops over triangles and texture ids. The texture ids are copied into the arena while
 * the other tables stay views of the image, so both must outlive the record.
 */
#include "graphics/mesh/SurfaceRecord.h"

#include "core/stream/TextureUpload.h"
#include "foundation/util/ObjectArena.h"
#include "graphics/mesh/MeshBlockMap.h"
#include "graphics/mesh/MeshReference.h"

#include <optional>

namespace {

bool ReadTextureList(ByteView base, uint32_t stored, ObjectArena& arena, SurfaceRecord& out,
                     std::string& error) {
    const std::optional<ByteView> list = ResolveMeshReference(base, stored, kSurfaceTextureListSize);
    if (!list) {
        error = "texture list outside the image";
        return false;
    }
    const uint16_t count = list->U16(kSurfaceTextureListCountOffset);
    if (count == 0) {
        error = "empty texture list";
        return false;
    }
    const std::optional<ByteView> table = ResolveMeshReference(
        base, list->U32(kSurfaceTextureListTableOffset), size_t{count} * kSurfaceTextureEntrySize);
    if (!table) {
        error = "texture table outside the image";
        return false;
    }
    // The ids live in the arena and the record holds only a span over them. Nothing is given back
    // when a later id fails its check.
    auto* ids = static_cast<uint16_t*>(arena.Allocate(size_t{count} * sizeof(uint16_t), alignof(uint16_t)));
    for (uint16_t k = 0; k < count; ++k) {
        const std::optional<ByteView> id =
            ResolveMeshReference(base, table->U32(size_t{k} * kSurfaceTextureEntrySize), 4);
        if (!id) {
            error = "texture id outside the image";
            return false;
        }
        const uint32_t value = id->U32(0);
        // Tested at the full 32 bits before the narrowing below, since 65537 would otherwise turn
        // into id 1.
        if (value >= kTextureTableSize) {
            error = "texture id past the texture table";
            return false;
        }
        ids[k] = static_cast<uint16_t>(value);
    }
    out.textureIds = std::span<const uint16_t>(ids, count);
    return true;
}

// A corner is masked to 10 bits and so cannot be negative, which leaves only the upper bound to
// test. With 100 vertices, corner 99 passes and 100 fails; with no vertices, a single triangle is
// enough to fail.
bool CheckTriangles(const SurfaceRecord& surface, std::string& error) {
    for (int32_t t = 0; t < surface.triangleCount; ++t) {
        const uint32_t triangle = surface.Triangle(t);
        for (int corner = 0; corner < 3; ++corner) {
            if (TriangleCorner(triangle, corner) >= surface.vertexCount) {
                error = "triangle corner past the vertex table";
                return false;
            }
        }
    }
    return true;
}

} // namespace

bool SurfaceRecord::HoldsFrame(int32_t frame) const {
    if (frame < 0) {
        return false;
    }
    // Frame f needs f + 1 whole frames of vertices, counted in 64 bits so that neither the sum nor
    // the product overflows. Frame 2 of a 100-vertex surface needs 300 vertices, or 2400 bytes,
    // and with colours per frame also 300 colours, or 1200 bytes.
    const uint64_t frames = static_cast<uint64_t>(frame) + 1;
    const uint64_t n = static_cast<uint64_t>(vertexCount);
    if (!HoldsElements(vertexFrames, 0, frames * n, kSurfaceVertexSize)) {
        return false;
    }
    return !ColoursPerFrame() || HoldsElements(colours, 0, frames * n, kSurfaceColourSize);
}

bool ReadSurfaceRecord(ByteView base, ByteView record, ObjectArena& arena, CMeshBlockMap& map,
                       SurfaceRecord& out, std::string& error) {
    SurfaceRecord surface;
    surface.kind = static_cast<uint8_t>(record.U8(kSurfaceKindOffset) & 7);
    if (surface.kind != kSurfaceKindG3 && surface.kind != kSurfaceKindGT3) {
        error = "surface kind not 1 or 3";
        return false;
    }
    // A textured record is one reference longer, 40 bytes against 36, so the kind must be known
    // before the extent can be checked.
    const size_t size = surface.kind == kSurfaceKindGT3 ? kSurfaceGT3Size : kSurfaceG3Size;
    if (!record.Has(0, size)) {
        error = "surface record outside the image";
        return false;
    }
    surface.flags = record.U8(kSurfaceFlagsOffset);
    surface.vertexCount = record.I16(kSurfaceVertexCountOffset);
    surface.triangleCount = record.I16(kSurfaceTriangleCountOffset);
    // The upper limit also fits the triangle words, whose 10-bit indices run from 0 to 1023.
    if (surface.vertexCount < 0 || surface.vertexCount > kSurfaceVertexLimit) {
        error = "vertex count outside 0..1024";
        return false;
    }
    if (surface.triangleCount < 0) {
        error = "negative triangle count";
        return false;
    }
    const size_t n = static_cast<size_t>(surface.vertexCount);
    const std::optional<ByteView> triangles =
        ResolveMeshReference(base, record.U32(kSurfaceTrianglesOffset),
                             static_cast<size_t>(surface.triangleCount) * kSurfaceTriangleSize);
    // Only frame 0 and one block of colours are required here; HoldsFrame answers for later
    // frames.
    const std::optional<ByteView> frames =
        ResolveMeshReference(base, record.U32(kSurfaceVertexFramesOffset), n * kSurfaceVertexSize);
    const std::optional<ByteView> colours =
        ResolveMeshReference(base, record.U32(kSurfaceColoursOffset), n * kSurfaceColourSize);
    if (!triangles || !frames || !colours) {
        error = "surface table outside the image";
        return false;
    }
    surface.triangles = triangles->Sub(0, static_cast<size_t>(surface.triangleCount) * kSurfaceTriangleSize);
    surface.vertexFrames = *frames;
    surface.colours = *colours;
    for (int axis = 0; axis < 3; ++axis) {
        surface.centre[axis] = record.I16(kSurfaceCentreOffset + 2 * static_cast<size_t>(axis));
    }
    surface.radius = record.U16(kSurfaceRadiusOffset);
    surface.orderingBias = record.I16(kSurfaceOrderingBiasOffset);
    const uint64_t textures = surface.kind == kSurfaceKindGT3
                                  ? base.U16(static_cast<size_t>(record.U32(kSurfaceTextureListOffset)) +
                                             kSurfaceTextureListCountOffset)
                                  : 0;
    // Charged before the loops that do the work, one unit for each triangle and each listed
    // texture: 200 triangles with 4 textures cost 204.
    if (!map.Spend(static_cast<uint64_t>(surface.triangleCount) + textures)) {
        error = "the image's mesh data is checked past its budget";
        return false;
    }
    if (!CheckTriangles(surface, error)) {
        return false;
    }
    if (surface.kind == kSurfaceKindGT3 &&
        !ReadTextureList(base, record.U32(kSurfaceTextureListOffset), arena, surface, error)) {
        return false;
    }
    // The caller's record is written only here, so a failed read leaves it as it was.
    out = surface;
    return true;
}
