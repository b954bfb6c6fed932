#pragma once

#include "game/world/camera/SplineCamera.h"

#include <string>

class IRVTimer;

// The level camera on a straight rail between two animated points sampled at the track time (class id
// 10103): it stays abreast of the followed actor on the rail and smooths its horizontal motion in clock
// ticks. Each camera keeps its own smoothing state.
class C2SplineCam final : public CSplineCamera {
public:
    // Null with the reason when the record does not fit the image.
    static C2SplineCam* Build(const ResourceConstruction& construction, std::string& error);

    C2SplineCam(ByteView record, const SplineCamStored& stored, uint32_t railStart, uint32_t railEnd,
                uint32_t freeLookSwitch)
        : CSplineCamera(record, stored), railStartReference_(railStart), railEndReference_(railEnd),
          freeLookReference_(freeLookSwitch) {}

    // Starts at the rail start's pose at parameter 0 and joins the manager; it places nothing yet.
    void Link(const ResourceConstruction& construction) override;

private:
    void Follow(float frameSeconds) override;
    void Restore(float parameter, const ObjectTransform& saved) override;
    // The look-at height after the vertical damping.
    float DampedHeight(float height, float frameSeconds) const;
    // Moves the smoothed camera and look-at point toward their targets, one step per clock tick.
    void Smooth(const Vector3& camera, const Vector3& lookAt, Vector3& smoothCamera, Vector3& smoothLookAt);

    uint32_t railStartReference_;
    uint32_t railEndReference_;
    uint32_t freeLookReference_;
    ITransformation* railStart_ = nullptr;
    ITransformation* railEnd_ = nullptr;
    IAnimatedBool* freeLook_ = nullptr;
    IRVTimer* clock_ = nullptr;
    Vector3 previousCamera_{};
    Vector3 previousLookAt_{};
    bool resetSmoothing_ = true;
};
