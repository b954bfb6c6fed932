#pragma once

#include "game/world/collision/CollD.h"

// An axis-aligned box placed by a position only. It may carry one child descriptor.
class CAxisBoxCollD : public ICollD {
public:
    // Category and collide mask 0xFFFFFFFF, enabled, no surface, no child, no placement or extent.
    CAxisBoxCollD() = default;
    CAxisBoxCollD(const Vector3* position, const BoundingBox* extent)
        : position_(position), extent_(extent) {}

    uint32_t GetTypeCode() const override { return kCollDShapeBox; }
    uint32_t GetCategory() const override { return category_; }
    uint32_t GetCollideMask() const override { return collideMask_; }
    void SetCategory(uint32_t category) override { category_ = category; }
    void SetCollideMask(uint32_t mask) override { collideMask_ = mask; }
    void SetEnabled(int32_t enabled) override { enabled_ = enabled; }
    int32_t IsEnabled() const override { return enabled_; }
    int32_t IsBody() const override { return 0; }
    Vector3& GetPosition(Vector3& out) const override;
    ObjectTransform& GetTransform(ObjectTransform& out) const override;
    Vector3& GetCurrentPosition(Vector3& out) const override { return GetPosition(out); }
    ObjectTransform& GetCurrentTransform(ObjectTransform& out) const override { return GetTransform(out); }
    // The child whatever the index.
    ICollD* GetChild(int32_t) const override { return child_; }
    int32_t GetChildCount() const override { return child_ ? 1 : 0; }
    CollDExtent GetExtent() const override { return {extent_, nullptr, nullptr}; }
    BodyState* GetBodyState() const override { return nullptr; }
    const GroundSurface* GetSurface(int32_t) const override { return surface_; }

    virtual void Set(const Vector3* position, const BoundingBox* extent);
    void SetChild(ICollD* child) { child_ = child; }
    // The owner writes the surface directly.
    void SetSurfaceRecord(const GroundSurface* surface) { surface_ = surface; }

protected:
    const Vector3* position_ = nullptr;
    const BoundingBox* extent_ = nullptr;

private:
    uint32_t category_ = 0xFFFFFFFF;
    uint32_t collideMask_ = 0xFFFFFFFF;
    const GroundSurface* surface_ = nullptr;
    int32_t enabled_ = 1;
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
