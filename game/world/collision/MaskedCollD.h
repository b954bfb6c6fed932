#pragma once

#include "game/world/collision/CollD.h"

// The common part of the descriptors that keep their own category, collide mask and enabled flag: a leaf
// that is no body, whose current placement is its placement unless a derived class reads a second one.
class CMaskedCollD : public ICollD {
public:
    uint32_t GetCategory() const override { return category_; }
    uint32_t GetCollideMask() const override { return collideMask_; }
    void SetCategory(uint32_t category) override { category_ = category; }
    void SetCollideMask(uint32_t mask) override { collideMask_ = mask; }
    void SetEnabled(int32_t enabled) override { enabled_ = enabled; }
    int32_t IsEnabled() const override { return enabled_; }
    int32_t IsBody() const override { return 0; }
    Vector3& GetCurrentPosition(Vector3& out) const override { return GetPosition(out); }
    ObjectTransform& GetCurrentTransform(ObjectTransform& out) const override { return GetTransform(out); }
    ICollD* GetChild(int32_t) const override { return nullptr; }
    int32_t GetChildCount() const override { return 0; }
    BodyState* GetBodyState() const override { return nullptr; }

protected:
    // Enabled, with these masks.
    explicit CMaskedCollD(uint32_t masks) : category_(masks), collideMask_(masks) {}

private:
    uint32_t category_;
    uint32_t collideMask_;
    int32_t enabled_ = 1;
};
