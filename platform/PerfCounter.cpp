/*
 * Gives out the process-wide counter through an atomic pointer, where null selects the built-in
 * steady one. Installing swaps only the pointer, so a reference obtained earlier still names the
 * previous counter.
 */
#include "platform/PerfCounter.h"

#include <chrono>

namespace platform {
namespace {

SteadyPerfCounter steadyCounter;
std::atomic<PerfCounter*> installedCounter{nullptr};

} // namespace

std::int64_t SteadyPerfCounter::Now() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
}

PerfCounter& CurrentPerfCounter() {
    PerfCounter* counter = installedCounter.load();
    return counter != nullptr ? *counter : steadyCounter;
}

void InstallPerfCounter(PerfCounter* counter) {
    installedCounter.store(counter);
}

} // namespace platform
