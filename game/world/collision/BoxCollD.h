#pragma once

#include "game/world/collision/MaskedCollD.h"

// An oriented box placed by a whole transform. Category and collide mask are the owner's or its record's:
// the constructors leave them 0 until the owner sets them or reads them as stored.
class CBoxCollD : public CMaskedCollD {
public:
    CBoxCollD() : CMaskedCollD(0) {}
    CBoxCollD(const ObjectTransform* transform, const BoundingBox* extent)
        : CMaskedCollD(0), transform_(transform), extent_(extent) {}

    uint32_t GetTypeCode() const override { return kCollDShapeBox | kCollDOriented; }
    Vector3& GetPosition(Vector3& out) const override;
    ObjectTransform& GetTransform(ObjectTransform& out) const override;
    CollDExtent GetExtent() const override { return {extent_, nullptr, nullptr}; }
    const GroundSurface* GetSurface(int32_t) const override { return surface_; }

    virtual void Set(const ObjectTransform* transform, const BoundingBox* extent);
    virtual void SetTransform(const ObjectTransform* transform) { transform_ = transform; }
    virtual void SetExtent(const BoundingBox* extent) { extent_ = extent; }
    // The owner writes the surface directly.
    void SetSurfaceRecord(const GroundSurface* surface) { surface_ = surface; }

private:
    const ObjectTransform* transform_ = nullptr;
    const BoundingBox* extent_ = nullptr;
    const GroundSurface* surface_ = nullptr;
};

// The oriented box with a second transform pointer: the previous placement of a moving owner.
class CAnimatedBoxCollD : public CBoxCollD {
public:
    CAnimatedBoxCollD() = default;
    CAnimatedBoxCollD(const ObjectTransform* transform, const ObjectTransform* animatedTransform,
                      const BoundingBox* extent)
        : CBoxCollD(transform, extent), animatedTransform_(animatedTransform) {}

    uint32_t GetTypeCode() const override { return kCollDShapeBox | kCollDOriented | kCollDAnimated; }
    Vector3& GetCurrentPosition(Vector3& out) const override;
    ObjectTransform& GetCurrentTransform(ObjectTransform& out) const override;

    virtual void SetAnimatedTransform(const ObjectTransform* animatedTransform) {
        animatedTransform_ = animatedTransform;
    }

private:
    const ObjectTransform* animatedTransform_ = nullptr;
};
