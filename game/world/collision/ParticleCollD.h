#pragma once

#include "game/world/collision/CollD.h"

// A point that follows a source position and sweeps the segment it travelled in the last frame.
class CParticleCollD : public ICollD {
public:
    CParticleCollD() = default;

    uint32_t GetTypeCode() const override { return kCollDShapeParticle; }
    uint32_t GetCategory() const override { return category_; }
    uint32_t GetCollideMask() const override { return collideMask_; }
    void SetCategory(uint32_t category) override { category_ = category; }
    void SetCollideMask(uint32_t mask) override { collideMask_ = mask; }
    void SetEnabled(int32_t enabled) override { enabled_ = enabled; }
    int32_t IsEnabled() const override { return enabled_; }
    int32_t IsBody() const override { return 0; }
    // The source position; the transform is that position with the identity rotation.
    Vector3& GetPosition(Vector3& out) const override;
    ObjectTransform& GetTransform(ObjectTransform& out) const override;
    Vector3& GetCurrentPosition(Vector3& out) const override { return GetPosition(out); }
    ObjectTransform& GetCurrentTransform(ObjectTransform& out) const override { return GetTransform(out); }
    ICollD* GetChild(int32_t) const override { return nullptr; }
    int32_t GetChildCount() const override { return 0; }
    CollDExtent GetExtent() const override { return {nullptr, &extent_, nullptr}; }
    BodyState* GetBodyState() const override { return nullptr; }
    const GroundSurface* GetSurface(int32_t) const override { return nullptr; }

    // Init, then the user index.
    virtual void Set(const Vector3* source, int32_t index);
    // Follows source from where it is now: the segment is that point with no motion.
    virtual void Init(const Vector3* source);
    // After each move of the source: the segment from the previous position to the source.
    void Update();
    int32_t GetUserIndex() const { return userIndex_; }

private:
    const Vector3* source_ = nullptr;
    Vector3 previous_{0.0f, 0.0f, 0.0f};
    LineSegment extent_{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    uint32_t category_ = 0;
    uint32_t collideMask_ = 0;
    int32_t enabled_ = 1;
    int32_t userIndex_ = 0;
};
