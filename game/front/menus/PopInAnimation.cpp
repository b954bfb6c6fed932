/*
 * Turns elapsed milliseconds into a step of a fixed scale curve, where 64 stands for a scale of 1.
 */
#include "game/front/menus/PopInAnimation.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<int8_t, PopInAnimation::kStepCount> kScaleCurve = {
    32, 64, 125, 90, 55, 40, 33, 29, 27, 29, 33, 40, 55, 75, 85, 90, 85, 75, 64, 58, 64};

} // namespace

void PopInAnimation::Advance(int32_t milliseconds) {
    time_ += milliseconds;
    if (!playing_) {
        return;
    }
    const int32_t step = time_ * kStepsPerSecond / 1000;
    if (step >= kStepCount) {
        if (loop_) {
            // Keeps the overrun when looping: with loop-back 5, step 22 gives (5 - 21 + 22) * 1000
            // / 50 = 120 ms, which is step 6.
            time_ = (loopBack_ - kStepCount + step) * 1000 / kStepsPerSecond;
        } else {
            done_ = true;
            playing_ = false;
        }
    }
}

int32_t PopInAnimation::Step() const {
    if (playing_) {
        return std::clamp(time_ * kStepsPerSecond / 1000, 0, kStepCount - 1);
    }
    return done_ ? kStepCount - 1 : 0;
}

float PopInAnimation::Scale() const {
    return static_cast<float>(kScaleCurve[static_cast<size_t>(Step())]) / 64.0f;
}
