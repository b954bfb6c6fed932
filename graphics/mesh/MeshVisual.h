#pragma once

#include "core/resource/ResourceObject.h"
#include "graphics/camera/Visual.h"
#include "graphics/collision/CollisionObject.h"
#include "graphics/mesh/Mesh.h"
#include "graphics/mesh/MeshInstance.h"
#include "graphics/mesh/MeshVisualRecord.h"

#include <string>

// The mesh visual's instance: draws its mesh instance at a placement, track and phase.
class CMeshVisualInstance final : public IVisualInstance {
public:
    explicit CMeshVisualInstance(C3DPSXMesh* mesh) : meshInstance_(mesh) {}

    // SetAnimation (track, phase) on the mesh instance, then its Draw at the placement.
    void Draw(const ObjectTransform& placement, int32_t track, float phase) override;
    int32_t GetKind() const override { return 0; }
    C3DPSXMeshInstance& GetMeshInstance() { return meshInstance_; }

private:
    C3DPSXMeshInstance meshInstance_;
};

// Resource type 2001 (layout in MeshVisualRecord.h).
class CMeshVisual final : public CResourceObject, public CVisual {
public:
    // Relocates the mesh; null with the reason when the record or its mesh block fails its checks.
    static CMeshVisual* Build(const ResourceConstruction& construction, std::string& error);

    explicit CMeshVisual(const C3DPSXMesh& mesh) : mesh_(mesh), instance_(&mesh_), collision_(&mesh_) {}

    // Hands the mesh to the 3D system, which becomes its owner.
    void Link(const ResourceConstruction& construction) override;

    IVisualInstance* GetInstance() override { return &instance_; }
    I3DCollisionObject* GetCollisionObject() override { return &collision_; }
    int32_t GetTypeCode() const override;
    void Draw(const ObjectTransform& placement, int32_t track, float phase) override;

    C3DPSXMesh& GetMesh() { return mesh_; }

private:
    C3DPSXMesh mesh_;
    CMeshVisualInstance instance_;
    C3DPSXCollisionObject collision_;
};
