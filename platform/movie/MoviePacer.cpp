/*
 * Reads the steady clock in whole milliseconds and sleeps the calling thread; the clock does not
 * jump when the system time is changed.
 */
#include "platform/movie/MoviePacer.h"

#include <chrono>
#include <thread>

namespace platform {

std::uint64_t SteadyMoviePacer::Milliseconds() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void SteadyMoviePacer::Pause(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace platform
