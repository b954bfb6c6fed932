#pragma once

#include "game/world/camera/SplineCamera.h"

#include <string>

// The level camera that rides the followed actor's path itself, a fixed parameter distance ahead of or
// behind the actor, slid sideways to stay abreast of it (class id 10104). The actor's parameter on the path
// is the track time.
class C1SplineCam final : public CSplineCamera {
public:
    // Null with the reason when the record does not fit the image.
    static C1SplineCam* Build(const ResourceConstruction& construction, std::string& error);

    C1SplineCam(ByteView record, const SplineCamStored& stored, float cameraHeight, float parameterOffset,
                float lookAheadDistance)
        : CSplineCamera(record, stored), cameraHeight_(cameraHeight), parameterOffset_(parameterOffset),
          lookAheadDistance_(lookAheadDistance) {}

    // Joins the manager and the listener, then places the camera as if the actor stood at parameter 0.
    void Link(const ResourceConstruction& construction) override;

private:
    // Places the camera from the actor at A on parameter p of the path.
    void PlaceFrom(const Vector3& actor, float p);
    void Follow(float frameSeconds) override;
    void Restore(float parameter, const ObjectTransform& saved) override;

    float cameraHeight_;
    float parameterOffset_;
    float lookAheadDistance_;
    // The last side direction that was not zero.
    Vector3 side_{0.0f, 1.0f, 0.0f};
};
