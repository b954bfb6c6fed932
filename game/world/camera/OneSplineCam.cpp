/*
 * Moves the camera along the same path as the followed actor and publishes the actor's path
 * parameter as the track time. Each Follow projects the actor onto the path, places the camera
 * from that parameter, and then runs the timed emission. PlaceFrom also serves Link, which starts
 * everything at parameter 0; Restore instead draws a saved pose directly.
 */
#include "game/world/camera/OneSplineCam.h"

#include "foundation/util/ObjectArena.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/camera/SplineCamRecord.h"
#include "game/world/message/GameMessages.h"
#include "graphics/camera/CameraVisual.h"

#include <cmath>

C1SplineCam* C1SplineCam::Build(const ResourceConstruction& construction, std::string& error) {
    namespace record = one_spline_cam_record;
    const ByteView r = construction.record;
    SplineCamStored stored;
    if (!r.Has(0, record::kSize) || !ReadSplineCamStored(r, record::kShared, construction.key, stored)) {
        error = "one-spline camera record outside the image";
        return nullptr;
    }
    return construction.arena->New<C1SplineCam>(
        r.Sub(0, record::kSize), stored, r.F32(record::kCameraHeightOffset),
        r.F32(record::kParameterOffsetOffset), r.F32(record::kLookAheadOffset));
}

void C1SplineCam::Link(const ResourceConstruction& construction) {
    if (!LinkShared(construction.resolver)) {
        return;
    }
    MarkLinked();
    Join(10);
    Vector3 actor{};
    FollowedPosition(actor);
    PlaceFrom(actor, 0.0f);
    if (Actors()) {
        Actors()->SetTrackTime(0.0f);
    }
}

void C1SplineCam::Restore(float parameter, const ObjectTransform& saved) {
    tracker_.SetParameter(parameter);
    Visual()->Draw(saved, 0, 0.0f);
}

void C1SplineCam::Follow(float frameSeconds) {
    Vector3 actor;
    if (!FollowedPosition(actor)) {
        return;
    }
    // PlaceFrom runs the tracker again for the look-ahead point, so the actor's own parameter is
    // kept in p for the track time and the emission switch.
    const float p = tracker_.Update(actor);
    PlaceFrom(actor, p);
    if (Actors()) {
        Actors()->SetTrackTime(p);
    }
    if (!EmissionOn(p)) {
        return;
    }
    emissionClock_ += frameSeconds;
    // Starting at 0, a frame of 2.5 intervals emits three times and leaves the clock at minus half
    // an interval. The clock stands still while emission is off, so no backlog builds up.
    while (emissionClock_ > 0.0f) {
        emissionClock_ -= kEmissionInterval;
        Emit();
    }
}

void C1SplineCam::PlaceFrom(const Vector3& actor, float p) {
    const SplinePath& path = *Path();
    Vector3 tangent;
    Vector3 point;
    path.GetTangent(p, tangent);
    path.GetPoint(p, point);
    Vector3 lookAhead = point;
    if (Vector3LengthSquared(tangent) > 0.0f) {
        Vector3Normalize(tangent, tangent);
        Vector3MulScalar(lookAhead, tangent, lookAheadDistance_);
        Vector3AddInPlace(lookAhead, point);
    }
    Vector3 ahead;
    path.GetPoint(tracker_.Update(lookAhead), ahead);

    float p3 = p + parameterOffset_;
    // Leaving 0..1 wraps round the path: 0.95 + 0.1 gives 0.05, and 0.02 - 0.05 gives 0.97.
    // Exactly 1 is kept.
    if (p3 > 1.0f || p3 < 0.0f) {
        p3 -= std::floor(p3);
    }
    Vector3 rail;
    path.GetPoint(p3, rail);
    rail.z += cameraHeight_;

    Vector3 toAhead;
    Vector3Subtract(toAhead, ahead, rail);
    Vector3 side;
    Vector3Cross(side, toAhead, Vector3{0.0f, 0.0f, 1.0f});
    // A vertical or zero direction has no sideways, so the last valid side stays in use.
    if (Vector3LengthSquared(side) > 0.0f) {
        Vector3Normalize(side_, side);
    }
    Vector3 offset;
    Vector3Subtract(offset, actor, rail);
    Vector3 camera;
    // Only the actor's sideways distance is added, so the camera keeps the rail's height. With
    // rail (0, 0, 5), side (0, 1, 0) and actor (10, 3, 0), the camera lands at (0, 3, 5).
    Vector3MulScalar(camera, side_, Vector3Dot(offset, side_));
    Vector3AddInPlace(camera, rail);

    Vector3 lookAt = actor;
    lookAt.z += stored_.lookAtHeight;
    Place(camera, lookAt);
    ApplyFarDistance(p);
    ApplyDepthFade(p);
    SendOrientation();
}
