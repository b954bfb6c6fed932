#pragma once

#include "foundation/math/ObjectTransform.h"
#include "foundation/math/Vector3.h"
#include "foundation/util/ByteView.h"

#include <cstdint>

class C3DPSXMesh;

// What a ground query found: the ground point, the triangle's normal and corners (world), (1, 1, 1) and
// the id of the leaf entry that held the triangle.
struct GroundHit {
    Vector3 position;
    Vector3 normal;
    Vector3 corners[3];
    Vector3 unit;
    int32_t entryId;
};

// The collision side of a mesh.
class I3DCollisionObject {
public:
    virtual ~I3DCollisionObject() = default;
    virtual ByteView GetBlockA() const = 0;
    virtual ByteView GetBlockB() const = 0;
    // Nonzero, with out filled, when a triangle of the mesh lies under the world point (x, y) with the mesh
    // at placement; 0 and out untouched otherwise.
    virtual int32_t QueryGround(GroundHit& out, float x, float y, const ObjectTransform& placement) const = 0;
};

// The ground query over a mesh's collision quadtree. The point is rounded to whole mesh units (halves away
// from zero) and looked up in the one leaf the descent reaches; the first triangle of the leaf whose x-y
// projection holds the point (edges included) is the hit. Triangles whose x-y projection has no area give
// no height and are passed over.
class C3DPSXCollisionObject final : public I3DCollisionObject {
public:
    explicit C3DPSXCollisionObject(const C3DPSXMesh* mesh) : mesh_(mesh) {}

    ByteView GetBlockA() const override;
    ByteView GetBlockB() const override;
    int32_t QueryGround(GroundHit& out, float x, float y, const ObjectTransform& placement) const override;

private:
    const C3DPSXMesh* mesh_;
};
