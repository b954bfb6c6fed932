#pragma once

#include "foundation/util/ByteView.h"
#include "graphics/PhaseRampRecord.h"

#include <cstddef>
#include <cstdint>

// Turns elapsed time into a phase 0..1 over a fixed duration, wrapping (mode 0) or clamping (mode 1), and
// reports how far an advance ran past either end. Any other mode leaves the phase unfolded.
class CPhaseRamp {
public:
    CPhaseRamp() = default;
    // Built over a stored ramp (PhaseRampRecord.h): keeps its duration, phase and overflow, recomputes the
    // inverse duration, normalises by the stored mode, then sets wrapping. Fields the view does not hold read
    // as 0.
    explicit CPhaseRamp(const ByteView& stored);

    // Sets the phase and the duration (normalising by the current mode), then wrapping and no overflow.
    int32_t Init(float duration, float phase);
    void SetDuration(float duration);
    void SetMode(int32_t mode) { mode_ = mode; }
    void SetPhase(float phase) { phase_ = phase; }
    // Moves the phase by dt / duration; returns the time by which it ran past the end (positive) or before
    // the start (negative), 0 when it stayed inside.
    float Advance(float dt);
    float GetPhase() const { return phase_; }
    int32_t HasOverflowed() const { return overflow_ != 0.0f ? 1 : 0; }

private:
    void Normalize();

    float duration_ = 0.0f;
    float inverseDuration_ = 0.0f;
    int32_t mode_ = 0;
    float phase_ = 0.0f;
    float overflow_ = 0.0f;
};
