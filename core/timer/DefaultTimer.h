#pragma once

#include "core/timer/TimerInterface.h"

// A game clock: 300 ticks per second from the platform millisecond clock, advanced on every FrameTickMessage
// while running. A frame adds at most 100 ms; measured time is committed in steps of at least 17 ms.
//
// The clock registers with the system server when it is built and unregisters when it is destroyed, so its
// owner retires it simply by deleting it.
class CDefaultTimer : public IRVTimer {
public:
    CDefaultTimer();
    ~CDefaultTimer() override;
    CDefaultTimer(const CDefaultTimer&) = delete;
    CDefaultTimer& operator=(const CDefaultTimer&) = delete;

    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    uint32_t GetTicks() override;
    double GetSeconds() override;
    double GetDeltaSeconds() override;
    uint32_t GetDeltaTicks() override;
    void Reset() override;
    void Stop() override;
    void Start() override;
    uint32_t IsRunning() override;
    void SetRate(float rate) override;
    uint32_t GetReserved(uint32_t which, uint32_t* out) override;

private:
    void Advance();

    float rate_ = 50.0f;
    uint32_t elapsed_ = 0;
    uint32_t currentTicks_ = 0;
    uint32_t previousTicks_ = 0;
    uint32_t lastReading_ = 0;
    uint32_t pending_ = 0;
    uint32_t running_ = 0;
};
