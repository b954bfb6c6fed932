/*
 * Builds the mesh visual resource and draws it through its own mesh instance. Build relocates the
 * mesh, Link hands it to the 3D system, and only a mesh with an owner draws anything.
 */
#include "graphics/mesh/MeshVisual.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "foundation/util/ObjectArena.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/system3d/3DSystem.h"

void CMeshVisualInstance::Draw(const ObjectTransform& placement, int32_t track, float phase) {
    // Must come before Draw, which takes the track and phase stored in the instance.
    meshInstance_.SetAnimation(track, phase);
    meshInstance_.Draw(placement.rotation, placement.position);
}

CMeshVisual* CMeshVisual::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView record = construction.record;
    if (!record.Has(0, kMeshVisualRecordSize)) {
        error = "mesh visual record outside the image";
        return nullptr;
    }
    // Relocated as a local first, so that a failed record puts no visual in the arena. The whole
    // visual record is the base, because the mesh's references count from its start and not from
    // the mesh part.
    C3DPSXMesh mesh;
    if (!mesh.Relocate(record.Sub(kMeshVisualMeshOffset, kMeshRecordSize), record, *construction.arena,
                       construction.key, error)) {
        return nullptr;
    }
    return construction.arena->New<CMeshVisual>(mesh);
}

void CMeshVisual::Link(const ResourceConstruction&) {
    // Passes the address of the mesh inside this visual, not of Build's local one. Without a 3D
    // system the step is skipped.
    if (IRV3DSystem* system = GetInterfaceAs<IRV3DSystem>(GraphicEngineComponentId, System3DInterfaceId)) {
        system->CreateMesh(&mesh_);
    }
}

int32_t CMeshVisual::GetTypeCode() const {
    return MeshVisualTypeId;
}

void CMeshVisual::Draw(const ObjectTransform& placement, int32_t track, float phase) {
    instance_.Draw(placement, track, phase);
}
