#pragma once

#include "game/world/collision/CollD.h"

// Mirrors a source descriptor whose placement its owner changes every frame and keeps the placement of the
// last snapshot as the current (previous) one. Every forwarded operation needs a source: owners set it
// before registering the descriptor; without one the forwards answer as an empty descriptor would.
class CMovingBoxCollD : public ICollD {
public:
    CMovingBoxCollD() = default;
    explicit CMovingBoxCollD(ICollD* source) { SetSource(source); }

    uint32_t GetTypeCode() const override { return source_ ? source_->GetTypeCode() : 0; }
    uint32_t GetCategory() const override { return source_ ? source_->GetCategory() : 0; }
    uint32_t GetCollideMask() const override { return source_ ? source_->GetCollideMask() : 0; }
    void SetCategory(uint32_t category) override;
    void SetCollideMask(uint32_t mask) override;
    void SetEnabled(int32_t enabled) override { enabled_ = enabled; }
    int32_t IsEnabled() const override { return enabled_; }
    int32_t IsBody() const override { return source_ ? source_->IsBody() : 0; }
    Vector3& GetPosition(Vector3& out) const override;
    ObjectTransform& GetTransform(ObjectTransform& out) const override;
    Vector3& GetCurrentPosition(Vector3& out) const override;
    ObjectTransform& GetCurrentTransform(ObjectTransform& out) const override;
    ICollD* GetChild(int32_t index) const override { return source_ ? source_->GetChild(index) : nullptr; }
    int32_t GetChildCount() const override { return source_ ? source_->GetChildCount() : 0; }
    CollDExtent GetExtent() const override { return source_ ? source_->GetExtent() : CollDExtent{}; }
    BodyState* GetBodyState() const override { return source_ ? source_->GetBodyState() : nullptr; }
    const GroundSurface* GetSurface(int32_t index) const override {
        return source_ ? source_->GetSurface(index) : nullptr;
    }

    // Source := it; the snapshot := its placement now; enabled.
    virtual void SetSource(ICollD* source);
    virtual ICollD* GetSource() const { return source_; }
    // Snapshot of the source's placement; nothing without a source.
    void Update();

private:
    ICollD* source_ = nullptr;
    ObjectTransform saved_{{0.0f, 0.0f, 0.0f}, {{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f}}};
    int32_t enabled_ = 1;
};
