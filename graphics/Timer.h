#pragma once

#include <cstdint>

// A stopwatch on the process's high-resolution counter.
class CTimer {
public:
    // Stopped, nothing accumulated.
    CTimer();
    virtual ~CTimer() = default;

    void Start();
    void Stop();
    // Accumulated time, with the running interval, in whole milliseconds.
    int64_t GetElapsedMs() const;
    // Clears the accumulated time; a running stopwatch starts its interval again.
    void Reset();

private:
    int64_t frequency_;
    int64_t start_ = 0;
    int64_t accumulated_ = 0;
    int32_t running_ = 0;
};
