/*
 * Keeps one atomic pointer to the installed clock and falls back to a steady clock while it is
 * null.
 */
#include "platform/Clock.h"

namespace platform {
namespace {

SteadyClock steadyClock;
std::atomic<Clock*> installedClock{nullptr};

} // namespace

std::uint32_t SteadyClock::Milliseconds() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits: 4294967297 ms reads as 1.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

Clock& CurrentClock() {
    Clock* clock = installedClock.load();
    return clock != nullptr ? *clock : steadyClock;
}

void InstallClock(Clock* clock) {
    installedClock.store(clock);
}

} // namespace platform
