#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

// A high-resolution counter: counts since an arbitrary start, Frequency() counts per second.
class PerfCounter {
public:
    virtual ~PerfCounter() = default;
    virtual std::int64_t Frequency() = 0;
    virtual std::int64_t Now() = 0;
};

// Nanoseconds of std::chrono::steady_clock.
class SteadyPerfCounter final : public PerfCounter {
public:
    std::int64_t Frequency() override { return 1000000000; }
    std::int64_t Now() override;
};

// A counter that moves only when the test moves it.
class ManualPerfCounter final : public PerfCounter {
public:
    explicit ManualPerfCounter(std::int64_t frequency = 1000000) : frequency_(frequency) {}

    std::int64_t Frequency() override { return frequency_; }
    std::int64_t Now() override { return now_.load(); }
    void Advance(std::int64_t counts) { now_.fetch_add(counts); }
    void AdvanceMs(std::int64_t milliseconds) { Advance(milliseconds * frequency_ / 1000); }

private:
    std::int64_t frequency_;
    std::atomic<std::int64_t> now_{0};
};

// The process-wide counter; a steady counter until another is installed.
PerfCounter& CurrentPerfCounter();

// Installs a counter the caller keeps alive; null puts the steady counter back.
void InstallPerfCounter(PerfCounter* counter);

} // namespace platform
