#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace platform {

// The system millisecond clock: 32 bits that wrap about every 49.7 days.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint32_t Milliseconds() = 0;
};

class SteadyClock final : public Clock {
public:
    std::uint32_t Milliseconds() override;
};

// A clock that moves only when the test moves it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::uint32_t start = 0) : now_(start) {}

    std::uint32_t Milliseconds() override { return now_.load(); }
    void Set(std::uint32_t milliseconds) { now_.store(milliseconds); }
    void Advance(std::uint32_t milliseconds) { now_.fetch_add(milliseconds); }

private:
    std::atomic<std::uint32_t> now_;
};

// The process-wide clock; a steady clock until another is installed.
Clock& CurrentClock();

// Installs a clock the caller keeps alive; null puts the steady clock back.
void InstallClock(Clock* clock);

} // namespace platform
