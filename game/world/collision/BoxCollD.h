#pragma once

#include "game/world/collision/CollD.h"

// An oriented box placed by a whole transform. Category and collide mask are the owner's or its record's:
// the constructors leave them 0 until the owner sets them.
class CBoxCollD : public ICollD {
public:
    CBoxCollD() = default;
    CBoxCollD(const ObjectTransform* transform, const BoundingBox* extent)
        : transform_(transform), extent_(extent) {}

    uint32_t GetTypeCode() const override { return kCollDShapeBox | kCollDOriented; }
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
    ICollD* GetChild(int32_t) const override { return nullptr; }
    int32_t GetChildCount() const override { return 0; }
    CollDExtent GetExtent() const override { return {extent_, nullptr, nullptr}; }
    BodyState* GetBodyState() const override { return nullptr; }
    const GroundSurface* GetSurface(int32_t) const override { return surface_; }

    virtual void Set(const ObjectTransform* transform, const BoundingBox* extent);
    virtual void SetTransform(const ObjectTransform* transform) { transform_ = transform; }
    virtual void SetExtent(const BoundingBox* extent) { extent_ = extent; }
    // The owner writes the surface directly.
    void SetSurfaceRecord(const GroundSurface* surface) { surface_ = surface; }

private:
    const ObjectTransform* transform_ = nullptr;
    const BoundingBox* extent_ = nullptr;
    uint32_t category_ = 0;
    uint32_t collideMask_ = 0;
    const GroundSurface* surface_ = nullptr;
    int32_t enabled_ = 1;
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
