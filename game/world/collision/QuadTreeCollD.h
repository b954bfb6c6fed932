#pragma once

#include "game/world/collision/CollD.h"

#include <span>

class ITransformation;

// A piece of level ground for the physic collision system: its placement path (taken at phase 0), the
// collision object that gives the ground under a point, and the surfaces its triangles select.
class CQuadTreeCollD : public ICollD {
public:
    CQuadTreeCollD() = default;
    CQuadTreeCollD(ITransformation* source, const I3DCollisionObject* object,
                   std::span<const GroundSurface> surfaces) {
        Init(source, object, surfaces);
    }

    uint32_t GetTypeCode() const override { return kCollDShapeQuadTree; }
    uint32_t GetCategory() const override { return 0; }
    uint32_t GetCollideMask() const override { return 0; }
    void SetCategory(uint32_t) override {}
    void SetCollideMask(uint32_t) override {}
    void SetEnabled(int32_t enabled) override { enabled_ = enabled; }
    int32_t IsEnabled() const override { return enabled_; }
    int32_t IsBody() const override { return 0; }
    Vector3& GetPosition(Vector3& out) const override;
    ObjectTransform& GetTransform(ObjectTransform& out) const override;
    Vector3& GetCurrentPosition(Vector3& out) const override { return GetPosition(out); }
    ObjectTransform& GetCurrentTransform(ObjectTransform& out) const override { return GetTransform(out); }
    ICollD* GetChild(int32_t) const override { return nullptr; }
    int32_t GetChildCount() const override { return 0; }
    CollDExtent GetExtent() const override { return {nullptr, nullptr, object_}; }
    BodyState* GetBodyState() const override { return nullptr; }
    // The surface of that index; null for an index outside the surfaces (a hit's index comes from mesh data).
    const GroundSurface* GetSurface(int32_t index) const override;

    virtual void Init(ITransformation* source, const I3DCollisionObject* object,
                      std::span<const GroundSurface> surfaces);

private:
    std::span<const GroundSurface> surfaces_;
    ITransformation* source_ = nullptr;
    const I3DCollisionObject* object_ = nullptr;
    int32_t enabled_ = 1;
};
