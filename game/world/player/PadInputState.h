#pragma once

#include "foundation/math/Matrix33.h"
#include "foundation/math/Vector3.h"

#include <cstdint>

class IRVControllerEngine;

// Pad buttons the player reads.
inline constexpr uint32_t kPadUp = 0x0010;
inline constexpr uint32_t kPadRight = 0x0020;
inline constexpr uint32_t kPadDown = 0x0040;
inline constexpr uint32_t kPadLeft = 0x0080;
inline constexpr uint32_t kPadTriangle = 0x1000;
inline constexpr uint32_t kPadCircle = 0x2000;
inline constexpr uint32_t kPadCross = 0x4000;
inline constexpr uint32_t kPadSquare = 0x8000;

// The player's pad, read once per update: the stick (or the d-pad while one of its arrows is held) as a
// direction relative to the camera's horizontal axes and a magnitude 0..1, and which face buttons went down
// this update.
class PadInputState {
public:
    // The previous button word is the controller's current one; without a controller the pad reads idle.
    explicit PadInputState(IRVControllerEngine* controller = nullptr);

    void Update();
    // The camera orientation the stick is read against: its first column is right, its second forward.
    void SetCameraBasis(const float basis[9]);

    void GetDirection(Vector2& out) const { out = direction_; }
    float GetMagnitude() const { return magnitude_; }
    // 1 when the magnitude is exactly 0.
    int32_t IsStickIdle() const { return magnitude_ == 0.0f ? 1 : 0; }
    uint16_t JustPressed4000() const { return crossPressed_; }
    uint16_t JustPressed2000() const { return circlePressed_; }
    uint16_t JustPressed1000() const { return trianglePressed_; }
    uint16_t JustPressed8000() const { return squarePressed_; }
    IRVControllerEngine* GetController() const { return controller_; }

private:
    IRVControllerEngine* controller_;
    Vector2 direction_{};
    float magnitude_ = 0.0f;
    Matrix33 cameraBasis_{};
    uint16_t previousButtons_ = 0;
    uint16_t crossPressed_ = 0;
    uint16_t circlePressed_ = 0;
    uint16_t trianglePressed_ = 0;
    uint16_t squarePressed_ = 0;
};
