#pragma once

#include "game/world/collision/MaskedCollD.h"

// A point that follows a source position and sweeps the segment it travelled in the last frame.
class CParticleCollD : public CMaskedCollD {
public:
    CParticleCollD() : CMaskedCollD(0) {}

    uint32_t GetTypeCode() const override { return kCollDShapeParticle; }
    // The source position; the transform is that position with the identity rotation.
    Vector3& GetPosition(Vector3& out) const override;
    ObjectTransform& GetTransform(ObjectTransform& out) const override;
    CollDExtent GetExtent() const override { return {nullptr, &extent_, nullptr}; }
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
    int32_t userIndex_ = 0;
};
