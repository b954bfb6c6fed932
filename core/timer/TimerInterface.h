/*
 * Declares the abstract clock through which callers control game time and read it as totals or as
 * the latest frame's step.
 */
#pragma once

#include "core/component/Interfaces.h"

// A game clock counting ticks of 1/300 second, advanced by FrameTickMessage.
class IRVTimer : public IRVClient {
public:
    virtual uint32_t GetTicks() = 0;
    virtual double GetSeconds() = 0;
    virtual double GetDeltaSeconds() = 0;
    virtual uint32_t GetDeltaTicks() = 0;
    virtual void Reset() = 0;
    // CDefaultTimer also zeroes its time here, so it cannot be used as a pause.
    virtual void Stop() = 0;
    virtual void Start() = 0;
    virtual uint32_t IsRunning() = 0;
    virtual void SetRate(float rate) = 0;
    virtual uint32_t GetReserved(uint32_t which, uint32_t* out) = 0;
};
