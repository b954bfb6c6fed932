#pragma once

#include "core/component/Ids.h"
#include "core/timer/TimerInterface.h"

// A clock whose step the test sets: every frame advances it by delta seconds and ticks ticks; it runs until
// stopped and ignores its messages.
class StepTimer final : public IRVTimer {
public:
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVTimer*>(this),
                               {IRVUnknownId, IRVClientId, IRVTimerId});
    }
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    uint32_t GetTicks() override { return 0; }
    double GetSeconds() override { return 0.0; }
    double GetDeltaSeconds() override { return delta; }
    uint32_t GetDeltaTicks() override { return ticks; }
    void Reset() override {}
    void Stop() override { running = 0; }
    void Start() override { running = 1; }
    uint32_t IsRunning() override { return running; }
    void SetRate(float) override {}
    uint32_t GetReserved(uint32_t, uint32_t*) override { return 0; }

    // A frame of frameTicks ticks of 1/300 second.
    void SetFrameTicks(uint32_t frameTicks) {
        ticks = frameTicks;
        delta = frameTicks / 300.0;
    }

    double delta = 0.0;
    uint32_t ticks = 0;
    uint32_t running = 1;
};
