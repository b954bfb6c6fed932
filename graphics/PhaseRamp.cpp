/*
 * Advance scales elapsed time by the inverse duration, Normalize folds the phase and notes the
 * excess, and Advance turns that excess back into time.
 */
#include "graphics/PhaseRamp.h"

#include <cmath>

CPhaseRamp::CPhaseRamp(const ByteView& stored)
    : duration_(stored.F32(kPhaseRampDurationOffset)), mode_(stored.I32(kPhaseRampModeOffset)),
      phase_(stored.F32(kPhaseRampPhaseOffset)), overflow_(stored.F32(kPhaseRampOverflowOffset)) {
    // Normalised by the stored mode, then set to wrap.
    SetDuration(duration_);
    mode_ = 0;
}

int32_t CPhaseRamp::Init(float duration, float phase) {
    phase_ = phase;
    SetDuration(duration);
    mode_ = 0;
    overflow_ = 0.0f;
    return 0;
}

void CPhaseRamp::SetDuration(float duration) {
    duration_ = duration;
    // A duration of zero or less gives 0, so Advance adds nothing to the phase and no division by
    // zero occurs.
    inverseDuration_ = duration > 0.0f ? 1.0f / duration : 0.0f;
    Normalize();
}

float CPhaseRamp::Advance(float dt) {
    // Normalize writes overflow_ only outside 0..1, so the old value must be cleared here.
    overflow_ = 0.0f;
    if (dt == 0.0f) {
        return 0.0f;
    }
    phase_ += dt * inverseDuration_;
    Normalize();
    return duration_ * overflow_;
}

void CPhaseRamp::Normalize() {
    if (phase_ > 1.0f) {
        overflow_ = phase_ - 1.0f;
        if (mode_ == 0) {
            // 2.25 wraps to 0.25 with an overflow of 1.25; exactly 1 is not wrapped.
            phase_ -= std::trunc(phase_);
        } else if (mode_ == 1) {
            phase_ = 1.0f;
        }
    } else if (phase_ < 0.0f) {
        overflow_ = phase_;
        if (mode_ == 0) {
            // floor rather than trunc, so that -0.25 becomes -0.25 + 1 = 0.75.
            phase_ -= std::floor(phase_);
        } else if (mode_ == 1) {
            phase_ = 0.0f;
        }
    }
}
