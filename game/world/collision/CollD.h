#pragma once

#include "foundation/math/BoundingBox.h"
#include "foundation/math/LineSegment.h"
#include "foundation/math/ObjectTransform.h"
#include "foundation/math/Vector3.h"

#include <cstdint>

class I3DCollisionObject;
struct BodyState;
struct GroundSurface;

// CollDTypeCode: low 24 bits the shape, bit 30 an oriented box (placed by a whole transform), bit 31
// animated (the current placement is read through a second pointer).
inline constexpr uint32_t kCollDShapeMask = 0x00FFFFFF;
inline constexpr uint32_t kCollDShapeParticle = 1;
inline constexpr uint32_t kCollDShapeBox = 2;
inline constexpr uint32_t kCollDShapeQuadTree = 3;
inline constexpr uint32_t kCollDOriented = 0x40000000;
inline constexpr uint32_t kCollDAnimated = 0x80000000;

inline constexpr uint32_t CollDShape(uint32_t typeCode) {
    return typeCode & kCollDShapeMask;
}

// The shape record a descriptor points at; exactly one member is set: a box in the descriptor's own frame
// (relative to its placement), a particle's segment for this frame, or a ground quadtree's collision object.
struct CollDExtent {
    const BoundingBox* box = nullptr;
    const LineSegment* segment = nullptr;
    const I3DCollisionObject* ground = nullptr;
};

// A collision descriptor: the shape through which an object takes part in collision. It owns no geometry:
// it points at a placement and a shape that live in its owner. Category says what it is, the collide mask
// what it reacts to; a pair interacts when either mask meets the other's category.
class ICollD {
public:
    virtual uint32_t GetTypeCode() const = 0;
    virtual uint32_t GetCategory() const = 0;
    virtual uint32_t GetCollideMask() const = 0;
    virtual void SetCategory(uint32_t category) = 0;
    virtual void SetCollideMask(uint32_t mask) = 0;
    // A disabled descriptor takes part in no test.
    virtual void SetEnabled(int32_t enabled) = 0;
    virtual int32_t IsEnabled() const = 0;
    // Nonzero only for a physic body's descriptor.
    virtual int32_t IsBody() const = 0;
    // The placement the owner has set for this frame; axis-aligned descriptors give the identity rotation.
    virtual Vector3& GetPosition(Vector3& out) const = 0;
    virtual ObjectTransform& GetTransform(ObjectTransform& out) const = 0;
    // Animated descriptors: the second (previous) placement; others: the same as GetPosition/GetTransform.
    virtual Vector3& GetCurrentPosition(Vector3& out) const = 0;
    virtual ObjectTransform& GetCurrentTransform(ObjectTransform& out) const = 0;
    // A child of a compound, or null.
    virtual ICollD* GetChild(int32_t index) const = 0;
    // 0 for a leaf.
    virtual int32_t GetChildCount() const = 0;
    virtual CollDExtent GetExtent() const = 0;
    // The owner's body record for a body descriptor, null for the others.
    virtual BodyState* GetBodyState() const = 0;
    // Boxes: their surface (index ignored); a ground quadtree: its surface of that index; null when none.
    virtual const GroundSurface* GetSurface(int32_t index) const = 0;
    virtual ~ICollD() = default;
};

// The interaction test of a pair: either collide mask meets the other's category.
inline bool CollDMasksMeet(const ICollD& a, const ICollD& b) {
    return (a.GetCollideMask() & b.GetCategory()) != 0 || (a.GetCategory() & b.GetCollideMask()) != 0;
}
