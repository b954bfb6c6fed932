#pragma once

#include "game/world/actor/AbsActor.h"
#include "game/world/actor/ActorManagerClientInfo.h"
#include "graphics/path/SplinePath.h"

#include <cstdint>

class CCameraVisual;
class IAnimatedBool;
class IAnimatedFloat;
class IEmitter;
class IRVActorManager;
class IRVGraphicSystem;
class IRVSFXManager;
class ITransformation;

// The stored fields that both spline cameras have, wherever their records keep them.
struct SplineCamStored {
    uint32_t key = 0;
    uint32_t cameraVisual = 0;
    uint32_t followedActor = 0;
    uint32_t path = 0;
    uint32_t farDistance = 0;
    uint32_t depthFadeSwitch = 0;
    uint32_t depthFadeStart = 0;
    uint32_t emitter = 0;
    uint32_t emissionSwitch = 0;
    float lookAtHeight = 0.0f;
    ObjectTransform emissionTransform{};
    float emissionHeight = 0.0f;
    float emissionDistance = 0.0f;
    float emissionRadius = 0.0f;
};

struct SplineCamOffsets;

// Reads the shared fields kept at the offsets; false when they do not fit the record.
bool ReadSplineCamStored(ByteView record, const SplineCamOffsets& offsets, uint32_t key,
                         SplineCamStored& out);

// What both spline cameras share: the camera visual, the followed actor and the path its progress is
// measured on, the actor-manager node, the sound listener fields, and the far distance, depth fade and
// emitter driven by the track time.
class CSplineCamera : public CAbsActor {
public:
    ~CSplineCamera() override;

    ActorKind GetKind() override { return ActorKind::Camera; }
    ObjectTransform* GetTransform() override { return &cameraTransform_; }

    // The id query, the checkpoint, and once linked the placement on each post-update.
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) final;

    float GetTrackerParameter() const { return tracker_.GetParameter(); }
    const Vector3& GetLookAt() const { return lookAt_; }

protected:
    CSplineCamera(ByteView record, const SplineCamStored& stored);

    // Resolves the shared references and binds the tracker to the path at the followed actor; false with a
    // trace when a required one is missing (the camera then stays out of the manager).
    bool LinkShared(IRVScopeProxy* resolver);
    // Depth fade off, files the camera with the actor manager (post-update only) and makes its fields the
    // sound listener.
    void Join(int16_t priority);

    // The followed actor's position; false when it publishes no transform.
    bool FollowedPosition(Vector3& out);
    // Places the 3-D camera and copies its pose; the listener axis is the pose's first column.
    void Place(const Vector3& position, const Vector3& lookAt);
    // Tells the followed actor which way is forward on screen (the horizontal view direction).
    void SendOrientation();
    void ApplyFarDistance(float p);
    void ApplyDepthFade(float p);
    // Seconds of switched-on time between emissions.
    static constexpr float kEmissionInterval = 0.3f;

    // True when the emission switch exists, is on at p and there is an emitter to draw.
    bool EmissionOn(float p);
    // One emission ahead of the camera along the horizontal view direction.
    void Emit();
    // The camera placed for this frame.
    virtual void Follow(float frameSeconds) = 0;
    // The camera back at a checkpoint.
    virtual void Restore(float parameter, const ObjectTransform& saved) = 0;
    // From now on the camera follows its actor.
    void MarkLinked() { linked_ = true; }

    const SplinePath* Path() const { return path_; }
    CCameraVisual* Visual() const { return visual_; }
    IRVActorManager* Actors() const { return actors_; }

    SplineCamStored stored_;
    CSnapTracker tracker_;
    ObjectTransform cameraTransform_{};
    Vector3 listenerAxis_{};
    Vector3 lookAt_{};
    float emissionClock_ = 0.0f;

private:
    // The saved parameter and transform; false for a null state.
    static bool ReadState(uintptr_t p1, float& parameter, ObjectTransform& transform);

    bool linked_ = false;
    CCameraVisual* visual_ = nullptr;
    IRVActor* followed_ = nullptr;
    const SplinePath* path_ = nullptr;
    IAnimatedFloat* farDistance_ = nullptr;
    IAnimatedBool* depthFadeSwitch_ = nullptr;
    IAnimatedFloat* depthFadeStart_ = nullptr;
    IEmitter* emitter_ = nullptr;
    IAnimatedBool* emissionSwitch_ = nullptr;
    // The last horizontal view direction that was not zero.
    Vector3 viewDirection_{1.0f, 0.0f, 0.0f};
    CActorManagerClientInfo clientInfo_;
    IRVActorManager* actors_ = nullptr;
    IRVSFXManager* sound_ = nullptr;
    IRVGraphicSystem* graphics_ = nullptr;
};
