/*
 * Builds the rail camera from its record and moves it each frame. Follow turns the actor's
 * position into a track time, samples both rail ends there and takes the point on the rail nearest
 * the actor. The look-at height is then damped by frame time and the horizontal motion smoothed by
 * clock ticks before the base class places the camera. Link and Restore both request a smoothing
 * reset, so the first Follow after either goes straight to its horizontal target.
 */
#include "game/world/camera/TwoSplineCam.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "core/timer/TimerInterface.h"
#include "foundation/util/ObjectArena.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/camera/SplineCamRecord.h"
#include "game/world/message/GameMessages.h"
#include "graphics/camera/CameraVisual.h"
#include "graphics/transform/AnimatedValue.h"
#include "graphics/transform/Transformation.h"

#include <cmath>

namespace {

// Rises of the look-at point up to this height are not followed.
constexpr float kRiseAllowance = 200.0f;
// Share of the height difference closed per second: a frame of 0.02 s closes a tenth of it.
constexpr float kHeightRate = 5.0f;
// Share of the remaining distance covered per tick: from 100 units away, one tick moves 2.6 units.
constexpr float kSmoothingStep = 0.026f;

// One smoothing tick toward the target; within one unit it snaps.
void StepToward(Vector3& value, const Vector3& target) {
    Vector3 d;
    Vector3Subtract(d, target, value);
    // The snap makes the value exactly equal to its target, which the loop in Smooth relies on to
    // stop early; steps by a fraction alone would only creep closer.
    if (Vector3LengthSquared(d) <= 1.0f) {
        value = target;
    } else {
        Vector3ScaleInPlace(d, kSmoothingStep);
        Vector3AddInPlace(value, d);
    }
}

} // namespace

// The whole record is checked for size before its own fields are read; on failure nothing is
// allocated and error holds the reason.
C2SplineCam* C2SplineCam::Build(const ResourceConstruction& construction, std::string& error) {
    namespace record = two_spline_cam_record;
    const ByteView r = construction.record;
    SplineCamStored stored;
    if (!r.Has(0, record::kSize) || !ReadSplineCamStored(r, record::kShared, construction.key, stored)) {
        error = "two-spline camera record outside the image";
        return nullptr;
    }
    return construction.arena->New<C2SplineCam>(
        r.Sub(0, record::kSize), stored, r.U32(record::kRailStartOffset), r.U32(record::kRailEndOffset),
        r.U32(record::kFreeLookSwitchOffset));
}

void C2SplineCam::Link(const ResourceConstruction& construction) {
    IRVScopeProxy* resolver = construction.resolver;
    railStart_ = ResolveAs<ITransformation>(resolver, railStartReference_, "rail camera start");
    railEnd_ = ResolveAs<ITransformation>(resolver, railEndReference_, "rail camera end");
    if (freeLookReference_ != 0) {
        freeLook_ = ResolveAs<IAnimatedBool>(resolver, freeLookReference_, "rail camera free-look switch");
    }
    // If anything required is missing the camera stays unlinked and never joins the manager, so
    // Follow is not called with null rail ends.
    if (!LinkShared(resolver) || !railStart_ || !railEnd_) {
        return;
    }
    MarkLinked();
    resetSmoothing_ = true;
    cameraTransform_ = *railStart_->Evaluate(0.0f);
    Vector3 actor{};
    FollowedPosition(actor);
    // Seeds the height that DampedHeight takes as the previous one on the first Follow.
    lookAt_ = actor;
    lookAt_.z += stored_.lookAtHeight;
    clock_ = GetInterfaceAs<IRVTimer>(GameTimerId, IRVTimerId);
    Join(20);
}

void C2SplineCam::Restore(float parameter, const ObjectTransform& saved) {
    cameraTransform_ = saved;
    tracker_.SetParameter(parameter);
    Visual()->Draw(cameraTransform_, 0, 0.0f);
    // The smoothed points still belong to the time before the restore; without the reset the
    // camera would glide over from there.
    resetSmoothing_ = true;
}

void C2SplineCam::Follow(float frameSeconds) {
    Vector3 actor;
    if (!FollowedPosition(actor)) {
        return;
    }
    const float p = tracker_.Update(actor);
    const Vector3 start = railStart_->Evaluate(p)->position;
    const Vector3 end = railEnd_->Evaluate(p)->position;
    Vector3 rail;
    Vector3Subtract(rail, end, start);

    Vector3 camera = start;
    Vector3 direction{};
    bool clamped = false;
    const float railLengthSquared = Vector3LengthSquared(rail);
    // On a rail of one unit or less the camera sits at the start. Direction stays zero and clamped
    // false, which also avoids dividing by a near-zero length.
    if (railLengthSquared > 1.0f) {
        const float railLength = std::sqrt(railLengthSquared);
        Vector3MulScalar(direction, rail, 1.0f / railLength);
        Vector3 offset;
        Vector3Subtract(offset, actor, start);
        // Distance along the rail of the point abreast of the actor. For a rail from (0, 0, 0) to
        // (100, 0, 0) and an actor at (130, 40, 0) it is 130, cut to 100.
        float t = Vector3Dot(offset, direction);
        if (t < 0.0f) {
            t = 0.0f;
            clamped = true;
        } else if (t > railLength) {
            t = railLength;
            clamped = true;
        }
        Vector3MulScalar(camera, direction, t);
        Vector3AddInPlace(camera, start);
    }

    Vector3 lookAt = actor;
    // Past a rail end with free look switched off, the look-at point slides along the rail until
    // it is abreast of the camera, so the view does not turn after the actor. In the example above
    // the slide is (-30, 0, 0) and the camera at (100, 0, 0) looks at (100, 40, 0).
    if (freeLook_ && clamped && !freeLook_->Evaluate(p)) {
        Vector3 offset;
        Vector3Subtract(offset, camera, actor);
        Vector3 slide;
        Vector3MulScalar(slide, direction, Vector3Dot(offset, direction));
        Vector3AddInPlace(lookAt, slide);
    }
    lookAt.z = DampedHeight(lookAt.z + stored_.lookAtHeight, frameSeconds);

    Vector3 smoothCamera;
    Vector3 smoothLookAt;
    Smooth(camera, lookAt, smoothCamera, smoothLookAt);
    Place(smoothCamera, smoothLookAt);
    SendOrientation();
    ApplyFarDistance(p);
    if (Actors()) {
        Actors()->SetTrackTime(p);
    }
    ApplyDepthFade(p);

    if (!EmissionOn(p)) {
        return;
    }
    // The clock runs only while emission is on and keeps its value in between. With frames of
    // 0.125 s the third one reaches 0.375 and emits.
    emissionClock_ += frameSeconds;
    if (emissionClock_ > kEmissionInterval) {
        emissionClock_ = 0.0f;
        Emit();
    }
}

// Falls are followed at once, rises only for the part above the allowance. From 100 toward 400
// with a frame of 0.02 s, the excess is 100 and the result 110; a rise of 150 leaves the height
// alone.
float C2SplineCam::DampedHeight(float height, float frameSeconds) const {
    const float previous = lookAt_.z;
    const float dz = height - previous;
    float step = 0.0f;
    if (dz > kRiseAllowance) {
        step = (dz - kRiseAllowance) * frameSeconds * kHeightRate;
    } else if (dz < 0.0f) {
        step = dz * frameSeconds * kHeightRate;
    }
    // A long frame could overshoot: a fall of 50 over 0.3 s gives a step of 75, so the target
    // height itself is returned.
    return std::fabs(dz) > std::fabs(step) ? previous + step : height;
}

void C2SplineCam::Smooth(const Vector3& camera, const Vector3& lookAt, Vector3& smoothCamera,
                         Vector3& smoothLookAt) {
    if (resetSmoothing_) {
        resetSmoothing_ = false;
        previousCamera_ = camera;
        previousLookAt_ = lookAt;
        smoothCamera = camera;
        smoothLookAt = lookAt;
        return;
    }
    // Without a clock there are no ticks, and the horizontal position stays where the last reset
    // put it.
    const uint32_t ticks = clock_ ? clock_->GetDeltaTicks() : 0;
    // Once both have arrived, further ticks change nothing.
    for (uint32_t i = 0;
         i < ticks && (Vector3NotEqual(previousCamera_, camera) || Vector3NotEqual(previousLookAt_, lookAt));
         ++i) {
        StepToward(previousCamera_, camera);
        StepToward(previousLookAt_, lookAt);
    }
    smoothCamera = previousCamera_;
    // Heights bypass the tick smoothing: the camera takes the rail's height and the look-at point
    // the one already damped.
    smoothCamera.z = camera.z;
    smoothLookAt = previousLookAt_;
    smoothLookAt.z = lookAt.z;
}
