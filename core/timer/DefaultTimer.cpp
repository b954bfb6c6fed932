/*
 * Derives game time from the platform's millisecond clock. The constructor registers the timer
 * with the system server, and frame ticks then drive Advance, which adds the time since the last
 * reading and converts the total to ticks. The getters only return what the latest Advance stored,
 * so the time stays the same throughout a frame.
 */
#include "core/timer/DefaultTimer.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "platform/Clock.h"

#include <algorithm>

namespace {

// The 32-bit floats nearest to 0.3 and to 1/300.
constexpr double kTicksPerMillisecond = 0.30000001192092896;
constexpr double kSecondsPerTick = static_cast<double>(0.0033333334f);

constexpr int32_t kMaxFrameMilliseconds = 100;
constexpr uint32_t kCommitAboveMilliseconds = 16;

IRVComponentServer* SystemServer() {
    return GetInterfaceAs<IRVComponentServer>(SystemServerId, IRVComponentServerId);
}

} // namespace

CDefaultTimer::CDefaultTimer() {
    Reset();
    if (IRVComponentServer* server = SystemServer()) {
        server->Register(this, -10000);
    }
}

CDefaultTimer::~CDefaultTimer() {
    if (IRVComponentServer* server = SystemServer()) {
        server->Unregister(this);
    }
}

int32_t CDefaultTimer::QueryInterface(uint32_t interfaceId, void** out) {
    return AnswerInterface(interfaceId, out, static_cast<IRVTimer*>(this),
                           {IRVUnknownId, IRVClientId, IRVTimerId});
}

uintptr_t CDefaultTimer::Receive(IRVUnknown* sender, uint32_t message, uintptr_t, uintptr_t) {
    // Only a tick with a null sender counts, and a stopped clock ignores it.
    if (message == FrameTickMessage && !sender && running_) {
        Advance();
    }
    return 0;
}

void CDefaultTimer::Advance() {
    const uint32_t now = platform::CurrentClock().Milliseconds();
    // The signed difference survives the 32-bit wrap of the millisecond clock; a clock that went backwards
    // adds nothing.
    const int32_t delta = std::clamp(static_cast<int32_t>(now - lastReading_), 0, kMaxFrameMilliseconds);
    // Moved on even when the delta was cut, so the excess is dropped and not caught up later: a
    // stall of 250 ms adds 100 ms in total.
    lastReading_ = now;
    pending_ += static_cast<uint32_t>(delta);
    // Short frames are gathered first: at 10 ms per frame, the first leaves 10 pending and the
    // second commits 20.
    if (pending_ > kCommitAboveMilliseconds) {
        elapsed_ += pending_;
        pending_ = 0;
    }
    // Done on frames without a commit too, so their delta is 0 ticks.
    previousTicks_ = currentTicks_;
    // Converted from the whole total, so the fraction cut off is not lost for good: frames of 18
    // ms give totals of 5, 10 and 16 ticks, that is steps of 5, 5 and 6.
    currentTicks_ = static_cast<uint32_t>(static_cast<double>(elapsed_) * kTicksPerMillisecond);
}

uint32_t CDefaultTimer::GetTicks() {
    return currentTicks_;
}

double CDefaultTimer::GetSeconds() {
    return static_cast<double>(currentTicks_) * kSecondsPerTick;
}

double CDefaultTimer::GetDeltaSeconds() {
    return static_cast<double>(GetDeltaTicks()) * kSecondsPerTick;
}

uint32_t CDefaultTimer::GetDeltaTicks() {
    return currentTicks_ - previousTicks_;
}

// Leaves running_ and lastReading_ alone, so a running clock goes on from 0 at its next tick.
void CDefaultTimer::Reset() {
    elapsed_ = 0;
    currentTicks_ = 0;
    previousTicks_ = 0;
    pending_ = 0;
}

void CDefaultTimer::Stop() {
    running_ = 0;
    Reset();
}

void CDefaultTimer::Start() {
    if (running_) {
        return;
    }
    // A fresh reading keeps the time spent stopped out of the first delta.
    lastReading_ = platform::CurrentClock().Milliseconds();
    elapsed_ = 0;
    pending_ = 0;
    running_ = 1;
}

uint32_t CDefaultTimer::IsRunning() {
    return running_;
}

void CDefaultTimer::SetRate(float rate) {
    rate_ = rate;
}

uint32_t CDefaultTimer::GetReserved(uint32_t, uint32_t* out) {
    if (out) {
        *out = 0;
    }
    return 0;
}
