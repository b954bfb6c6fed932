#pragma once

#include "foundation/math/Matrix33.h"

#include <cstdint>

// The yaw of an orientation in turns, in [0, 1): the direction of its first column in the x-y plane.
float YawFromMatrix(const Matrix33& rotation);

// A yaw in turns that follows a target yaw at a limited rate per tick, with the matching rotation (the
// rotation about z by 0.5 - yaw turns). A yaw taken from a direction d is measured from +y toward +x.
class CHeadingController {
public:
    static constexpr float kDefaultTurnRate = 0.15f;
    // Directions shorter than this keep the current yaw as the target.
    static constexpr float kDeadDirection = 0.01f;

    CHeadingController();

    void SetTargetDirection(const float direction[2]);
    // Turns by at most ticks x turn rate the shorter way toward the target and rebuilds the rotation.
    void Step(int32_t ticks);
    // Sets the yaw and rebuilds the rotation.
    void SetYaw(float yaw);
    // Sets the yaw; the rotation is left as it is.
    void SetYawFromMatrix(const Matrix33& rotation);
    float GetYaw() const { return yaw_; }
    float GetTargetYaw() const { return targetYaw_; }
    const Matrix33* GetRotation() const { return &rotation_; }
    void SetTurnRate(float rate) { turnRate_ = rate; }

private:
    void RebuildRotation();

    float targetYaw_ = 0.0f;
    float turnRate_ = kDefaultTurnRate;
    float yaw_ = 0.0f;
    Matrix33 rotation_{};
};
