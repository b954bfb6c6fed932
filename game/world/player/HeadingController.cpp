/*
 * Converts directions and matrices to yaws in turns and steers a current yaw toward a target.
 * Setting a target turns nothing; Step makes the move and rebuilds the rotation.
 */
#include "game/world/player/HeadingController.h"

#include <cmath>

float YawFromMatrix(const Matrix33& rotation) {
    // The first column.
    const float cx = rotation.m[0];
    const float cy = rotation.m[3];
    float yaw;
    // Inverts the smaller component, where the inverse function is least sensitive to rounding,
    // and takes the half of the circle from the other's sign: (-1, 0) gives 0.5.
    if (std::fabs(cx) > std::fabs(cy)) {
        yaw = cx >= 0.0f ? ASinTurns(cy) : 0.5f - ASinTurns(cy);
    } else {
        yaw = cy >= 0.0f ? ACosTurns(cx) : -ACosTurns(cx);
    }
    if (yaw < 0.0f) {
        yaw += 1.0f - std::trunc(yaw);
    }
    if (yaw >= 1.0f) {
        yaw -= std::trunc(yaw);
    }
    return yaw;
}

CHeadingController::CHeadingController() {
    rotation_.SetIdentity();
}

void CHeadingController::SetTargetDirection(const float direction[2]) {
    const float x = direction[0];
    const float y = direction[1];
    if (std::sqrt(x * x + y * y) <= kDeadDirection) {
        targetYaw_ = yaw_;
    } else {
        targetYaw_ = std::atan2(x, y) / kTurnsToRadians;
    }
}

void CHeadingController::Step(int32_t ticks) {
    float d = targetYaw_ - yaw_;
    if (d <= -0.5f || d >= 0.5f) {
        // Wraps the difference to the shorter way: from 0.1 to 0.9, 0.8 becomes -0.2.
        d -= std::floor(d + 0.5f);
    }
    const float s = static_cast<float>(ticks) * turnRate_;
    if (std::fabs(d) <= s) {
        yaw_ = targetYaw_;
    } else {
        yaw_ = d > 0.0f ? yaw_ + s : yaw_ - s;
    }
    // A target from a direction can be negative, so reaching -0.25 stores 0.75.
    if (yaw_ < 0.0f || yaw_ > 1.0f) {
        yaw_ -= std::floor(yaw_);
    }
    RebuildRotation();
}

void CHeadingController::SetYaw(float yaw) {
    yaw_ = yaw;
    RebuildRotation();
}

void CHeadingController::SetYawFromMatrix(const Matrix33& rotation) {
    yaw_ = YawFromMatrix(rotation);
}

void CHeadingController::RebuildRotation() {
    rotation_.SetRotationYXZ(0.0f, 0.0f, 0.5f - yaw_);
}
