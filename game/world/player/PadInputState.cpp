/*
 * Turns the controller's state into a camera-relative stick direction, a magnitude from 0 to 1 and
 * button edges. Update should run once per frame, as a second call would clear the edges of the
 * first.
 */
#include "game/world/player/PadInputState.h"

#include "core/io/Devices.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kStickCentre = 128;
constexpr float kStickScale = 1.0f / 128.0f;

uint16_t WentDown(uint32_t buttons, uint16_t previous, uint32_t bit) {
    return ((buttons & bit) != 0 && (previous & bit) == 0) ? 1 : 0;
}

} // namespace

PadInputState::PadInputState(IRVControllerEngine* controller) : controller_(controller) {
    cameraBasis_.SetIdentity();
    // A button already held at construction does not count as a press.
    previousButtons_ = controller_ ? static_cast<uint16_t>(controller_->GetButtons()) : 0;
}

void PadInputState::Update() {
    const uint32_t buttons = controller_ ? controller_->GetButtons() : 0;
    int32_t x = kStickCentre;
    int32_t y = kStickCentre;
    if (buttons & kPadUp) {
        y = 0;
    } else if (buttons & kPadDown) {
        y = 255;
    }
    if (buttons & kPadLeft) {
        x = 0;
    } else if (buttons & kPadRight) {
        x = 255;
    }
    // The direction buttons take precedence; the analog stick is read when none of them is down.
    if (x == kStickCentre && y == kStickCentre && controller_) {
        const uint8_t* analog = controller_->GetAnalog();
        x = analog[0];
        y = analog[1];
    }
    const int32_t sx = x - kStickCentre;
    // Small raw y values mean up, so y is flipped to make forward positive.
    const int32_t sy = kStickCentre - y;
    // Columns 0 and 1 of the basis: right and forward.
    const float* m = cameraBasis_.m;
    direction_.x = (m[1] * static_cast<float>(sy) + m[0] * static_cast<float>(sx)) * kStickScale;
    direction_.y = (m[4] * static_cast<float>(sy) + m[3] * static_cast<float>(sx)) * kStickScale;
    const float magnitude =
        static_cast<float>(IntSqrt(static_cast<uint32_t>(sx * sx + sy * sy))) * kStickScale;
    // Up and right together give 127 and 128, a length of 180 / 128 = 1.41, which is cut to 1. The
    // direction keeps its full length.
    magnitude_ = std::min(magnitude, 1.0f);

    crossPressed_ = WentDown(buttons, previousButtons_, kPadCross);
    squarePressed_ = WentDown(buttons, previousButtons_, kPadSquare);
    circlePressed_ = WentDown(buttons, previousButtons_, kPadCircle);
    trianglePressed_ = WentDown(buttons, previousButtons_, kPadTriangle);
    // Stored after the edge tests, which compare against the previous state.
    previousButtons_ = static_cast<uint16_t>(buttons);
}

void PadInputState::SetCameraBasis(const float basis[9]) {
    std::memcpy(cameraBasis_.m, basis, sizeof(cameraBasis_.m));
}
