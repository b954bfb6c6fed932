/*
 * Sums counter ticks over start/stop intervals and converts them to milliseconds only when read,
 * so short intervals lose no fraction when added together.
 */
#include "graphics/Timer.h"

#include "platform/PerfCounter.h"

CTimer::CTimer() : frequency_(platform::CurrentPerfCounter().Frequency()) {}

void CTimer::Start() {
    // A repeated Start keeps the first start_, so the time already running is not lost.
    if (!running_) {
        start_ = platform::CurrentPerfCounter().Now();
        running_ = 1;
    }
}

void CTimer::Stop() {
    if (running_) {
        accumulated_ += platform::CurrentPerfCounter().Now() - start_;
        running_ = 0;
    }
}

int64_t CTimer::GetElapsedMs() const {
    if (frequency_ <= 0) {
        return 0;
    }
    int64_t counts = accumulated_;
    if (running_) {
        counts += platform::CurrentPerfCounter().Now() - start_;
    }
    // counts x 1000 / frequency without overflowing the product.
    return counts / frequency_ * 1000 + counts % frequency_ * 1000 / frequency_;
}

void CTimer::Reset() {
    accumulated_ = 0;
    if (running_) {
        start_ = platform::CurrentPerfCounter().Now();
    }
}
