#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

// Paces the frames of a movie: a millisecond count from an arbitrary start, and a pause of the caller.
class MoviePacer {
public:
    virtual ~MoviePacer() = default;
    virtual std::uint64_t Milliseconds() = 0;
    virtual void Pause(std::uint32_t milliseconds) = 0;
};

// The steady clock; a pause sleeps the thread.
class SteadyMoviePacer final : public MoviePacer {
public:
    std::uint64_t Milliseconds() override;
    void Pause(std::uint32_t milliseconds) override;
};

// Time that moves only by pausing: a movie paced by it plays at once, frame times adding up.
class ManualMoviePacer final : public MoviePacer {
public:
    std::uint64_t Milliseconds() override { return now_.load(); }
    void Pause(std::uint32_t milliseconds) override { now_.fetch_add(milliseconds); }

private:
    std::atomic<std::uint64_t> now_{0};
};

} // namespace platform
