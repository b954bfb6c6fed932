/*
 * Turns a stored mesh record into a drawable mesh and draws it. Relocate checks the tables, has
 * the surfaces and the optional quadtree built in the arena, and shares what was already built
 * through the image's block map. DrawFrame then picks one pair of vertex frames for the whole mesh
 * and lets each usable surface render itself between them.
 */
#include "graphics/mesh/Mesh.h"

#include "foundation/util/ObjectArena.h"
#include "foundation/util/Trace.h"
#include "graphics/camera/Camera.h"
#include "graphics/collision/QuadTree.h"
#include "graphics/mesh/MeshBlockMap.h"
#include "graphics/mesh/MeshInstance.h"
#include "graphics/mesh/MeshKeys.h"
#include "graphics/mesh/MeshRecord.h"
#include "graphics/mesh/MeshReference.h"
#include "graphics/mesh/Surface.h"
#include "graphics/mesh/SurfaceBuilder.h"
#include "graphics/system3d/3DSystem.h"
#include "graphics/system3d/Truncate.h"

#include <optional>

namespace {

// The surface over the record a surface table entry names, built once per image; null with the reason
// when it is not built.
C3DSurface* BuildSurface(ByteView base, uint32_t stored, ObjectArena& arena, CMeshBlockMap& map,
                         std::string& error) {
    // A minimum of 0 checks only that the record starts inside the image; its contents are left to
    // ReadSurfaceRecord.
    const std::optional<ByteView> record = ResolveMeshReference(base, stored, 0);
    if (!record) {
        error = "surface record outside the image";
        return nullptr;
    }
    C3DSurface* surface = nullptr;
    // The record's address is the key, so table entries with the same offset share one surface. A
    // null found here means the record was met before without giving a surface, and it isn't tried
    // again.
    if (map.Surfaces().Find(record->data(), surface)) {
        if (!surface) {
            error = "shared surface record failed its checks";
        }
        return surface;
    }
    SurfaceRecord parsed;
    if (ReadSurfaceRecord(base, *record, arena, map, parsed, error)) {
        ISurfaceBuilder* builder = GetSurfaceBuilder();
        surface = builder ? builder->Build(parsed, arena) : nullptr;
        if (!surface) {
            error = "the renderer builds no surface of this kind";
        }
    }
    // Failures are stored as well; without that, a bad record named by many entries would be
    // checked each time and use up the image's check budget.
    map.Surfaces().Set(record->data(), surface);
    return surface;
}

} // namespace

bool C3DPSXMesh::Relocate(ByteView record, ByteView base, ObjectArena& arena, uint32_t key,
                          std::string& error) {
    if (!record.Has(0, kMeshRecordSize)) {
        error = "mesh record outside the image";
        return false;
    }
    const int16_t count = record.I16(kMeshSurfaceCountOffset);
    const std::optional<ByteView> tracks = ResolveMeshReference(base, record.U32(kMeshTrackTableOffset), 0);
    const std::optional<ByteView> table = ResolveMeshReference(base, record.U32(kMeshSurfaceTableOffset), 0);
    const std::optional<ByteView> keys = ResolveMeshReference(base, record.U32(kMeshKeyTableOffset), 0);
    // This has to come before the table size check below, where the cast to size_t would make a
    // negative count huge. A count of 3 needs 12 bytes of table.
    if (count < 0) {
        error = "negative surface count";
        return false;
    }
    if (!tracks || !keys || !table || !table->Has(0, static_cast<size_t>(count) * kMeshSurfaceEntrySize)) {
        error = "mesh table outside the image";
        return false;
    }
    CMeshBlockMap& map = CMeshBlockMap::Of(arena);
    auto* surfaces = static_cast<C3DSurface**>(
        arena.Allocate(static_cast<size_t>(count) * sizeof(C3DSurface*), alignof(C3DSurface*)));
    // A surface that isn't built leaves a null in its slot and doesn't fail the mesh, so slot
    // numbers keep matching the surface table.
    for (int16_t index = 0; index < count; ++index) {
        std::string reason;
        surfaces[index] = BuildSurface(base, table->U32(static_cast<size_t>(index) * kMeshSurfaceEntrySize),
                                       arena, map, reason);
        if (!surfaces[index]) {
            TraceFormat("C3DPSXMesh: scope 0x%04X entry %u: surface %d not built: %s\n", key >> 16,
                        key & 0xFFFF, index, reason.c_str());
        }
    }
    const uint32_t root = record.U32(kMeshQuadRootOffset);
    const CQuadNode* quadRoot = nullptr;
    // Root 0 means the mesh has no quadtree, which is valid; a null from BuildQuadTree for any
    // other root fails the whole mesh.
    if (root != 0) {
        quadRoot = BuildQuadTree(base, root, arena, map, error);
        if (!quadRoot) {
            return false;
        }
    }
    // The members are set only after the last check, so a false return leaves the mesh as it was.
    // surfaces_ points into arena memory, so the mesh must not be used after the arena is
    // released.
    tracks_ = *tracks;
    keys_ = *keys;
    surfaces_ = std::span<C3DSurface*>(surfaces, static_cast<size_t>(count));
    quadRoot_ = quadRoot;
    blockA_ = record.Sub(kMeshBlockAOffset, kMeshBlockASize);
    blockB_ = record.Sub(kMeshBlockBOffset, kMeshBlockBSize);
    return true;
}

// The instance keeps a plain pointer to this mesh, so the mesh has to outlive it.
std::unique_ptr<I3DMeshInstance> C3DPSXMesh::CreateInstance() {
    return std::make_unique<C3DPSXMeshInstance>(this);
}

void C3DPSXMesh::DrawFrame(int32_t track, float phase, uint32_t colour, const ObjectTransform& placement) {
    if (!owner_) {
        return;
    }
    // The blend depends only on track and phase, so it is chosen once and every surface is drawn
    // at the same moment of the animation.
    const std::optional<FrameBlend> blend = SelectFrames(tracks_, keys_, track, phase);
    I3DCamera* camera = owner_->GetCamera();
    if (!blend || !camera) {
        return;
    }
    IRVDisplay* display = owner_->GetDisplay();
    const int32_t farDistance = TruncateToInt32(camera->GetFarDistance());
    for (C3DSurface* surface : surfaces_) {
        // Surfaces hold their own vertex frames; one that lacks either frame of the pair is
        // skipped before its visibility is tested, while the others are still drawn.
        if (!surface || !surface->Record().HoldsFrame(blend->frameP) ||
            !surface->Record().HoldsFrame(blend->frameQ)) {
            continue;
        }
        if (surface->IsVisible(*camera, placement) == 1) {
            surface->Render(display, farDistance, blend->frameP, blend->frameQ, blend->weight, phase, colour,
                            placement);
        }
    }
}
