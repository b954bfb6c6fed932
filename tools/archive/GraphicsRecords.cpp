#include "tools/archive/GraphicsRecords.h"

#include <bit>
#include <stdexcept>

namespace archive {
namespace {

constexpr size_t kMeshTracks = MeshRecordOffset + 8;
constexpr size_t kMeshSurfaces = MeshRecordOffset + 12;
constexpr size_t kMeshKeys = MeshRecordOffset + 16;
constexpr size_t kMeshQuadRoot = MeshRecordOffset + 20;
constexpr size_t kQuadNodeSize = 36;

uint32_t Position(const RecordBuilder& record) {
    return static_cast<uint32_t>(record.GetSize());
}

size_t WriteSurface(RecordBuilder& record, const MeshSurface& surface) {
    const size_t at = record.GetSize();
    const size_t vertexCount = surface.frames.empty() ? 0 : surface.frames.front().size();
    record.U32(surface.kind).Zeros(3).U8(surface.flags);
    record.I16(static_cast<int16_t>(vertexCount)).I16(static_cast<int16_t>(surface.triangles.size()));
    const size_t triangles = record.OffsetField();
    const size_t frames = record.OffsetField();
    record.I16(surface.centre[0]).I16(surface.centre[1]).I16(surface.centre[2]).U16(surface.radius);
    record.I16(surface.orderingBias).U16(0);
    const size_t colours = record.OffsetField();
    const bool textured = surface.kind == 3;
    const size_t textureList = textured ? record.OffsetField() : 0;

    record.PointHere(triangles);
    for (const auto& triangle : surface.triangles) {
        record.U32(triangle[0] | static_cast<uint32_t>(triangle[1]) << 10 |
                   static_cast<uint32_t>(triangle[2]) << 20);
    }
    record.PointHere(frames);
    for (const auto& frame : surface.frames) {
        if (frame.size() != vertexCount) {
            throw std::invalid_argument("vertex frames of different sizes");
        }
        for (const MeshVertex& vertex : frame) {
            record.I16(vertex.x).I16(vertex.y).I16(vertex.z).U8(vertex.u).U8(vertex.v);
        }
    }
    record.PointHere(colours);
    for (const auto& block : surface.colours) {
        for (const MeshColour& colour : block) {
            record.U8(colour.red).U8(colour.green).U8(colour.blue).U8(0);
        }
    }
    if (textured) {
        record.PointHere(textureList).U16(0).U16(static_cast<uint16_t>(surface.textureIds.size()));
        const size_t table = record.OffsetField();
        record.PointHere(table);
        const size_t entries = record.GetSize();
        record.Zeros(4 * surface.textureIds.size());
        for (size_t k = 0; k < surface.textureIds.size(); ++k) {
            record.SetU32(entries + 4 * k, Position(record)).U32(surface.textureIds[k]);
        }
    }
    return at;
}

void WriteQuadTree(RecordBuilder& record, const std::vector<QuadNode>& nodes,
                   const std::vector<size_t>& surfaces, MeshVisualLayout& layout) {
    for (size_t i = 0; i < nodes.size(); ++i) {
        layout.quadNodes.push_back(record.GetSize());
        record.Zeros(kQuadNodeSize);
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        const QuadNode& node = nodes[i];
        const size_t at = layout.quadNodes[i];
        const float bounds[4] = {node.minX, node.minY, node.maxX, node.maxY};
        for (size_t k = 0; k < 4; ++k) {
            record.SetU32(at + 4 * k, std::bit_cast<uint32_t>(bounds[k]));
            const std::optional<size_t>& child = node.children[k];
            record.SetU32(at + 16 + 4 * k, child ? static_cast<uint32_t>(layout.quadNodes.at(*child)) : 0);
        }
        if (!node.leaf) {
            continue;
        }
        record.SetU32(at + 32, Position(record));
        record.U32(static_cast<uint32_t>(node.leaf->size()));
        const size_t entries = record.OffsetField();
        record.PointHere(entries);
        std::vector<size_t> triangleFields;
        for (const QuadLeafEntry& entry : *node.leaf) {
            record.I16(entry.id).I16(static_cast<int16_t>(entry.triangles.size()));
            record.U32(static_cast<uint32_t>(surfaces.at(entry.surface)));
            triangleFields.push_back(record.OffsetField());
        }
        for (size_t e = 0; e < node.leaf->size(); ++e) {
            record.PointHere(triangleFields[e]);
            for (int16_t triangle : (*node.leaf)[e].triangles) {
                record.I16(triangle);
            }
            record.Align(4);
        }
    }
}

} // namespace

RecordBuilder CameraVisualRecord(float fov, float farDistance) {
    RecordBuilder record;
    record.U32(0).F32(fov).F32(farDistance).Zeros(16);
    return record;
}

RecordBuilder MeshVisualRecord(const MeshVisual& mesh, MeshVisualLayout* layoutOut) {
    MeshVisualLayout layout;
    RecordBuilder record;
    record.U32(0).Zeros(MeshRecordOffset - 4);
    std::vector<size_t> table;
    if (mesh.surfaceTable) {
        table = *mesh.surfaceTable;
    } else {
        for (size_t i = 0; i < mesh.surfaces.size(); ++i) {
            table.push_back(i);
        }
    }
    record.U32(0).U16(0).I16(static_cast<int16_t>(table.size()));
    record.Zeros(16).Raw(mesh.blockA).Raw(mesh.blockB).Zeros(8);

    layout.trackTable = record.GetSize();
    record.SetU32(kMeshTracks, Position(record));
    for (const MeshTrack& track : mesh.tracks) {
        record.U16(track.framePeriod).U16(track.keyCount).U8(track.looping ? 1 : 0).U8(0).U16(track.firstKey);
    }
    layout.keyTable = record.GetSize();
    record.SetU32(kMeshKeys, Position(record));
    for (const MeshKey& key : mesh.keys) {
        record.I16(key.fraction).I16(key.frame);
    }
    layout.surfaceTable = record.GetSize();
    record.SetU32(kMeshSurfaces, Position(record));
    record.Zeros(4 * table.size());
    for (const MeshSurface& surface : mesh.surfaces) {
        layout.surfaces.push_back(WriteSurface(record, surface));
    }
    for (size_t i = 0; i < table.size(); ++i) {
        record.SetU32(layout.surfaceTable + 4 * i, static_cast<uint32_t>(layout.surfaces.at(table[i])));
    }
    if (!mesh.quadNodes.empty()) {
        WriteQuadTree(record, mesh.quadNodes, layout.surfaces, layout);
        record.SetU32(kMeshQuadRoot, static_cast<uint32_t>(layout.quadNodes.front()));
    }
    if (layoutOut) {
        *layoutOut = layout;
    }
    return record;
}

} // namespace archive
