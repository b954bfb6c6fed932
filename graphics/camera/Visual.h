#pragma once

#include "foundation/math/ObjectTransform.h"

#include <cstdint>

class I3DCollisionObject;
class IVisualInstance;

// Every drawable resource. Draw submits or applies the visual for this frame at the placement; a and phase
// are the visual's own parameters (a mesh takes its animation track and phase).
class IVisual {
public:
    virtual ~IVisual() = default;
    virtual IVisualInstance* GetInstance() = 0;
    // Gives an instance back; the visuals of this library keep theirs embedded, so it does nothing.
    virtual void Reserved2(IVisualInstance* instance) = 0;
    virtual I3DCollisionObject* GetCollisionObject() = 0;
    // 2000 camera visuals, 2001 mesh visuals, 0 every other visual.
    virtual int32_t GetTypeCode() const = 0;
    virtual void Draw(const ObjectTransform& placement, int32_t a, float phase) = 0;
};

// The per-use side of a visual.
class IVisualInstance {
public:
    virtual void Draw(const ObjectTransform& placement, int32_t a, float phase) = 0;
    // 1234 for camera visual instances, 0 for the others.
    virtual int32_t GetKind() const = 0;
    virtual ~IVisualInstance() = default;
};

// Defaults of the visual slots: no instance, no collision object, nothing drawn.
class CVisual : public IVisual {
public:
    IVisualInstance* GetInstance() override { return nullptr; }
    void Reserved2(IVisualInstance*) override {}
    I3DCollisionObject* GetCollisionObject() override { return nullptr; }
    void Draw(const ObjectTransform&, int32_t, float) override {}
};
