#pragma once

#include "game/world/collision/MaskedCollD.h"

// An axis-aligned box placed by a position only. It may carry one child descriptor.
class CAxisBoxCollD : public CMaskedCollD {
public:
    // Category and collide mask 0xFFFFFFFF, enabled, no surface, no child, no placement or extent.
    CAxisBoxCollD() : CMaskedCollD(0xFFFFFFFF) {}
    CAxisBoxCollD(const Vector3* position, const BoundingBox* extent)
        : CMaskedCollD(0xFFFFFFFF), position_(position), extent_(extent) {}

    uint32_t GetTypeCode() const override { return kCollDShapeBox; }
    Vector3& GetPosition(Vector3& out) const override;
    ObjectTransform& GetTransform(ObjectTransform& out) const override;
    // The child whatever the index.
    ICollD* GetChild(int32_t) const override { return child_; }
    int32_t GetChildCount() const override { return child_ ? 1 : 0; }
    CollDExtent GetExtent() const override { return {extent_, nullptr, nullptr}; }
    const GroundSurface* GetSurface(int32_t) const override { return surface_; }

    virtual void Set(const Vector3* position, const BoundingBox* extent);
    void SetChild(ICollD* child) { child_ = child; }
    // The owner writes the surface directly.
    void SetSurfaceRecord(const GroundSurface* surface) { surface_ = surface; }

protected:
    const Vector3* position_ = nullptr;
    const BoundingBox* extent_ = nullptr;

private:
    const GroundSurface* surface_ = nullptr;
    ICollD* child_ = nullptr;
};

// The axis box with a second position pointer: the previous placement of a moving owner.
class CAnimatedAxisBoxCollD : public CAxisBoxCollD {
public:
    CAnimatedAxisBoxCollD() = default;
    CAnimatedAxisBoxCollD(const Vector3* position, const Vector3* animatedPosition, const BoundingBox* extent)
        : CAxisBoxCollD(position, extent), animatedPosition_(animatedPosition) {}

    uint32_t GetTypeCode() const override { return kCollDShapeBox | kCollDAnimated; }
    Vector3& GetCurrentPosition(Vector3& out) const override;
    ObjectTransform& GetCurrentTransform(ObjectTransform& out) const override;

    virtual void SetAnimatedPosition(const Vector3* animatedPosition) {
        animatedPosition_ = animatedPosition;
    }

private:
    const Vector3* animatedPosition_ = nullptr;
};
