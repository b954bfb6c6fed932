#pragma once

#include "foundation/util/ObjectArena.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/actor/ActorManagerClientInfo.h"
#include "game/world/scenery/OrnamentalRecord.h"
#include "graphics/PhaseRamp.h"

#include <cstdint>
#include <string>

class IAnimatedBool;
class ITransformation;
class IVisual;
class IVisualInstance;

// What the four ornamental scenery classes share: a placement taken from a path, an optional visual drawn
// there, an optional visibility flag over the path, the animation and path ramps their record holds, and
// the actor manager's scheduling inside the stored activity window.
class CSceneryActor : public CAbsActor {
public:
    CSceneryActor(ByteView record, uint32_t key, const OrnamentalLayout& layout);
    ~CSceneryActor() override;

    // Resolves its references, then schedules itself.
    void Link(const ResourceConstruction& construction) override;
    ObjectTransform* GetTransform() override { return &placement_; }

    float GetAnimationPhase() const { return animation_.GetPhase(); }
    float GetPathPhase() const { return pathRamp_.GetPhase(); }

protected:
    // The path (placement := the path at phase 0), the visibility flag and the visual with its instance.
    void LinkScenery(IRVScopeProxy* resolver);
    // Registers with the actor manager for update and draw; with onlyWhenFree an owned actor is left to its
    // owner.
    void Schedule(bool onlyWhenFree);
    // Advances the path ramp by dt and puts the placement on the path there.
    void FollowPath(float dt);
    // Draws the visual at the placement with that phase, unless the visibility flag is 0 at the path phase.
    void Draw(float phase);

    IVisualInstance* GetVisualInstance() const { return instance_; }
    ITransformation* GetPath() const { return path_; }
    IVisual* GetVisual() const { return visual_; }

    // The frame seconds an actor message's p1 points to.
    static float Seconds(uintptr_t p1) { return *reinterpret_cast<const float*>(p1); }

    CPhaseRamp animation_;
    CPhaseRamp pathRamp_;
    ObjectTransform placement_{};

private:
    uint32_t key_;
    uint32_t pathReference_;
    uint32_t visibilityReference_;
    uint32_t visualReference_;
    ITransformation* path_ = nullptr;
    IAnimatedBool* visibility_ = nullptr;
    IVisual* visual_ = nullptr;
    IVisualInstance* instance_ = nullptr;
    CActorManagerClientInfo clientInfo_;
};

// Builds a scenery class over its record; null with the reason when the record does not fit the image.
template <typename T>
T* BuildScenery(const ResourceConstruction& construction, size_t size, std::string& error, const char* what) {
    if (!construction.record.Has(0, size)) {
        error = std::string(what) + " record outside the image";
        return nullptr;
    }
    return construction.arena->New<T>(construction.record, construction.key);
}
