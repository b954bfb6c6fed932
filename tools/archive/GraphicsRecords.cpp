/*
 * Serialises camera and mesh visuals into flat records whose internal links are byte offsets from
 * the record start. A mesh is laid down as a zeroed fixed part, the track, key and surface tables,
 * the surfaces with their own data, and last the quadtree. Links are filled in once the target's
 * position is known, so tables are reserved as zeros before the things they name are written. The
 * surface offsets collected on the way feed both the surface table and the quadtree leaves.
 */
#include "tools/archive/GraphicsRecords.h"

#include <stdexcept>

namespace archive {
namespace {

// Mesh field offsets count from the mesh embedded in the visual, so this base is added to each of
// them; offsets stored as links still count from the record start.
constexpr size_t kMesh = kMeshVisualMeshOffset;

void WriteVertex(RecordBuilder& record, const MeshVertex& vertex) {
    const size_t at = record.GetSize();
    record.Zeros(kSurfaceVertexSize);
    record.SetI16(at + kSurfaceVertexXOffset, vertex.x).SetI16(at + kSurfaceVertexYOffset, vertex.y);
    record.SetI16(at + kSurfaceVertexZOffset, vertex.z);
    record.SetU8(at + kSurfaceVertexUOffset, vertex.u).SetU8(at + kSurfaceVertexVOffset, vertex.v);
}

void WriteColour(RecordBuilder& record, const MeshColour& colour) {
    const size_t at = record.GetSize();
    record.Zeros(kSurfaceColourSize);
    record.SetU8(at + kSurfaceColourRedOffset, colour.red)
        .SetU8(at + kSurfaceColourGreenOffset, colour.green);
    record.SetU8(at + kSurfaceColourBlueOffset, colour.blue);
}

// Builds two levels of indirection: the surface points at a list header, the header at an entry
// table, and each entry at its own id word. The whole table is reserved first so that the entries
// stay contiguous while the ids follow behind it.
void WriteTextureList(RecordBuilder& record, size_t surface, const std::vector<uint32_t>& textureIds) {
    const size_t list = record.GetSize();
    record.PointHere(surface + kSurfaceTextureListOffset).Zeros(kSurfaceTextureListSize);
    record.SetU16(list + kSurfaceTextureListCountOffset, static_cast<uint16_t>(textureIds.size()));
    const size_t entries = record.GetSize();
    record.PointHere(list + kSurfaceTextureListTableOffset)
        .Zeros(kSurfaceTextureEntrySize * textureIds.size());
    for (size_t k = 0; k < textureIds.size(); ++k) {
        record.PointHere(entries + kSurfaceTextureEntrySize * k).U32(textureIds[k]);
    }
}

// Writes the surface header followed by triangles, vertex frames, colours and, for GT3, the
// texture list, and returns the header's offset for use as a link. Counts are narrowed to 16 bits,
// so they must fit.
size_t WriteSurface(RecordBuilder& record, const MeshSurface& surface) {
    const size_t at = record.GetSize();
    // The first frame sets the vertex count for all frames; a surface without frames gets 0.
    const size_t vertexCount = surface.frames.empty() ? 0 : surface.frames.front().size();
    const bool textured = surface.kind == kSurfaceKindGT3;
    // Every kind other than GT3 gets the shorter G3 header, and its textureIds are ignored.
    record.Zeros(textured ? kSurfaceGT3Size : kSurfaceG3Size);
    record.SetU32(at + kSurfaceKindOffset, surface.kind).SetU8(at + kSurfaceFlagsOffset, surface.flags);
    record.SetI16(at + kSurfaceVertexCountOffset, static_cast<int16_t>(vertexCount));
    record.SetI16(at + kSurfaceTriangleCountOffset, static_cast<int16_t>(surface.triangles.size()));
    for (size_t axis = 0; axis < 3; ++axis) {
        record.SetI16(at + kSurfaceCentreOffset + 2 * axis, surface.centre[axis]);
    }
    record.SetU16(at + kSurfaceRadiusOffset, surface.radius);
    record.SetI16(at + kSurfaceOrderingBiasOffset, surface.orderingBias);

    record.PointHere(at + kSurfaceTrianglesOffset);
    for (const auto& triangle : surface.triangles) {
        // Shifts bind tighter than the or, so triangle {1, 2, 3} becomes 1, plus 2 shifted by one
        // index width, plus 3 shifted by two. The indices are not masked: each must fit its width,
        // or it would spill into the next one.
        record.U32(triangle[0] | static_cast<uint32_t>(triangle[1]) << kSurfaceTriangleIndexBits |
                   static_cast<uint32_t>(triangle[2]) << 2 * kSurfaceTriangleIndexBits);
    }
    record.PointHere(at + kSurfaceVertexFramesOffset);
    for (const auto& frame : surface.frames) {
        // Frames lie back to back with a single stored count, so a frame of another length would
        // shift all the frames after it.
        if (frame.size() != vertexCount) {
            throw std::invalid_argument("vertex frames of different sizes");
        }
        for (const MeshVertex& vertex : frame) {
            WriteVertex(record, vertex);
        }
    }
    record.PointHere(at + kSurfaceColoursOffset);
    for (const auto& block : surface.colours) {
        for (const MeshColour& colour : block) {
            WriteColour(record, colour);
        }
    }
    if (textured) {
        WriteTextureList(record, at, surface.textureIds);
    }
    return at;
}

// The surfaces argument holds record offsets indexed like MeshVisual::surfaces, not like the
// surface table. An index out of range throws from at().
void WriteLeaf(RecordBuilder& record, size_t node, const std::vector<QuadLeafEntry>& leaf,
               const std::vector<size_t>& surfaces) {
    const size_t list = record.GetSize();
    record.PointHere(node + kQuadNodeLeafOffset).Zeros(kQuadLeafListSize);
    record.SetU32(list + kQuadLeafListCountOffset, static_cast<uint32_t>(leaf.size()));
    record.PointHere(list + kQuadLeafListEntriesOffset);
    // Entries form one contiguous array, so their positions are remembered and the triangle lists
    // are appended only after the last entry.
    std::vector<size_t> entries;
    for (const QuadLeafEntry& entry : leaf) {
        const size_t at = record.GetSize();
        entries.push_back(at);
        record.Zeros(kQuadLeafEntrySize);
        record.SetI16(at + kQuadLeafEntryIdOffset, entry.id);
        record.SetI16(at + kQuadLeafEntryTriangleCountOffset, static_cast<int16_t>(entry.triangles.size()));
        record.SetU32(at + kQuadLeafEntrySurfaceOffset, static_cast<uint32_t>(surfaces.at(entry.surface)));
    }
    for (size_t e = 0; e < leaf.size(); ++e) {
        record.PointHere(entries[e] + kQuadLeafEntryTrianglesOffset);
        for (int16_t triangle : leaf[e].triangles) {
            record.I16(triangle);
        }
        // Three 16-bit triangle indices take 6 bytes, for example, so padding is needed to bring
        // whatever follows back to a 4-byte boundary.
        record.Align(4);
    }
}

// Reserves every node before filling any, so a child index may name a later node and several
// parents may share one. Only layout.quadNodes grows here, which keeps the surfaces reference
// valid although the caller passes layout.surfaces.
void WriteQuadTree(RecordBuilder& record, const std::vector<QuadNode>& nodes,
                   const std::vector<size_t>& surfaces, MeshVisualLayout& layout) {
    for (size_t i = 0; i < nodes.size(); ++i) {
        layout.quadNodes.push_back(record.GetSize());
        record.Zeros(kQuadNodeSize);
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        const QuadNode& node = nodes[i];
        const size_t at = layout.quadNodes[i];
        record.SetF32(at + kQuadNodeMinXOffset, node.minX).SetF32(at + kQuadNodeMinYOffset, node.minY);
        record.SetF32(at + kQuadNodeMaxXOffset, node.maxX).SetF32(at + kQuadNodeMaxYOffset, node.maxY);
        for (size_t k = 0; k < 4; ++k) {
            const std::optional<size_t>& child = node.children[k];
            // An absent child is stored as 0, which cannot be mistaken for a node because the
            // record's fixed part comes first.
            record.SetU32(at + kQuadNodeChildrenOffset + 4 * k,
                          child ? static_cast<uint32_t>(layout.quadNodes.at(*child)) : 0);
        }
        if (node.leaf) {
            WriteLeaf(record, at, *node.leaf, surfaces);
        }
    }
}

} // namespace

RecordBuilder CameraVisualRecord(float fov, float farDistance) {
    RecordBuilder record;
    record.Zeros(kCameraVisualRecordSize);
    record.SetF32(kCameraVisualFovOffset, fov).SetF32(kCameraVisualFarDistanceOffset, farDistance);
    return record;
}

// The order of the steps matters: surfaces must be written before the table and the leaves can
// name them. The optional layout is copied out only at the end, so a throw leaves the caller's
// copy untouched.
RecordBuilder MeshVisualRecord(const MeshVisual& mesh, MeshVisualLayout* layoutOut) {
    MeshVisualLayout layout;
    std::vector<size_t> table;
    if (mesh.surfaceTable) {
        table = *mesh.surfaceTable;
    } else {
        for (size_t i = 0; i < mesh.surfaces.size(); ++i) {
            table.push_back(i);
        }
    }
    RecordBuilder record;
    record.Zeros(kMeshVisualRecordSize);
    // Counts table entries rather than distinct surfaces: a table of {0, 0, 1} over two surfaces
    // stores 3.
    record.SetI16(kMesh + kMeshSurfaceCountOffset, static_cast<int16_t>(table.size()));
    record.SetRaw(kMesh + kMeshBlockAOffset, mesh.blockA).SetRaw(kMesh + kMeshBlockBOffset, mesh.blockB);

    layout.trackTable = record.GetSize();
    // The link is set even when there are no tracks; it then holds the same offset as the key
    // table.
    record.PointHere(kMesh + kMeshTrackTableOffset);
    for (const MeshTrack& track : mesh.tracks) {
        const size_t at = record.GetSize();
        record.Zeros(kMeshTrackSize);
        record.SetU16(at + kMeshTrackPeriodOffset, track.framePeriod);
        record.SetU16(at + kMeshTrackKeyCountOffset, track.keyCount);
        record.SetU8(at + kMeshTrackFlagsOffset, track.looping ? 1 : 0);
        record.SetU16(at + kMeshTrackFirstKeyOffset, track.firstKey);
    }
    layout.keyTable = record.GetSize();
    record.PointHere(kMesh + kMeshKeyTableOffset);
    for (const MeshKey& key : mesh.keys) {
        const size_t at = record.GetSize();
        record.Zeros(kMeshKeySize);
        record.SetI16(at + kMeshKeyFractionOffset, key.fraction).SetI16(at + kMeshKeyFrameOffset, key.frame);
    }
    layout.surfaceTable = record.GetSize();
    record.PointHere(kMesh + kMeshSurfaceTableOffset);
    record.Zeros(kMeshSurfaceEntrySize * table.size());
    // Each surface is written once, in index order, so layout.surfaces[i] is the offset of
    // mesh.surfaces[i].
    for (const MeshSurface& surface : mesh.surfaces) {
        layout.surfaces.push_back(WriteSurface(record, surface));
    }
    // Repeated table indices yield the same offset, so the entries share one surface. Surfaces
    // missing from the table stay in the record and can still be reached from leaves.
    for (size_t i = 0; i < table.size(); ++i) {
        record.SetU32(layout.surfaceTable + kMeshSurfaceEntrySize * i,
                      static_cast<uint32_t>(layout.surfaces.at(table[i])));
    }
    // Without nodes the root field keeps its initial 0.
    if (!mesh.quadNodes.empty()) {
        WriteQuadTree(record, mesh.quadNodes, layout.surfaces, layout);
        record.SetU32(kMesh + kMeshQuadRootOffset, static_cast<uint32_t>(layout.quadNodes.front()));
    }
    if (layoutOut) {
        *layoutOut = layout;
    }
    return record;
}

} // namespace archive
