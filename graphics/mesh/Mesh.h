#pragma once

#include "foundation/math/ObjectTransform.h"
#include "foundation/util/ByteView.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

class C3DSurface;
class CMeshBlockMap;
class CQuadNode;
class I3DMeshInstance;
class IRV3DSystem;
class ObjectArena;

// A mesh of the 3D system.
class I3DMesh {
public:
    virtual ~I3DMesh() = default;
    // A new instance of this mesh at track 0, phase 0, owned by the caller.
    virtual std::unique_ptr<I3DMeshInstance> CreateInstance() = 0;
};

// A mesh block built from its record (layout in MeshRecord.h).
class C3DPSXMesh final : public I3DMesh {
public:
    // Relocates the mesh record at the start of record: resolves its tables and builds a surface over each
    // surface record (once per image, through the map) with the process's surface builder, then the
    // collision quadtree. A surface record that fails its checks, or of a kind other than 1 and 3, is not
    // built and not drawn, with one trace line naming key's scope and entry. false with the reason when the
    // mesh record itself, one of its tables or its quadtree fails its checks.
    bool Relocate(ByteView record, ByteView base, ObjectArena& arena, uint32_t key, std::string& error);

    std::unique_ptr<I3DMeshInstance> CreateInstance() override;

    // Draws the mesh at the placement, between the vertex frames that the track's keys give at the phase:
    // each built surface that holds both frames and that the owner's current camera may see renders itself.
    // Nothing is drawn without an owner or when the track and its keys fail their checks.
    void DrawFrame(int32_t track, float phase, uint32_t colour, const ObjectTransform& placement);

    void SetOwner(IRV3DSystem* owner) { owner_ = owner; }
    IRV3DSystem* GetOwner() const { return owner_; }
    // The built surfaces in table order; null where a surface was not built.
    std::span<C3DSurface* const> GetSurfaces() const { return surfaces_; }
    const CQuadNode* GetQuadRoot() const { return quadRoot_; }
    ByteView GetBlockA() const { return blockA_; }
    ByteView GetBlockB() const { return blockB_; }

private:
    ByteView tracks_;
    ByteView keys_;
    std::span<C3DSurface*> surfaces_;
    const CQuadNode* quadRoot_ = nullptr;
    ByteView blockA_;
    ByteView blockB_;
    IRV3DSystem* owner_ = nullptr;
};
