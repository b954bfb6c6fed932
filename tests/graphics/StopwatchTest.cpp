/*
 * Tests a stopwatch against a hand-driven counter, so elapsed times are exact and no test waits.
 * The fixture resets the engine around each of its tests and installs the counter before a timer
 * is made.
 */
#include "core/component/EngineReset.h"
#include "graphics/Timer.h"
#include "platform/PerfCounter.h"

#include <gtest/gtest.h>

namespace {

class Stopwatch : public ::testing::Test {
protected:
    Stopwatch() {
        ResetEngine();
        platform::InstallPerfCounter(&counter);
    }
    ~Stopwatch() override { ResetEngine(); }

    platform::ManualPerfCounter counter{10000000};
};

TEST_F(Stopwatch, AccumulatesTheRunningIntervals) {
    CTimer timer;
    timer.Start();
    counter.AdvanceMs(100);
    timer.Stop();
    counter.AdvanceMs(500);
    timer.Start();
    counter.AdvanceMs(50);
    timer.Stop();
    EXPECT_EQ(timer.GetElapsedMs(), 150);
}

TEST_F(Stopwatch, CountsTheRunningIntervalAndIgnoresRepeatedCalls) {
    CTimer timer;
    EXPECT_EQ(timer.GetElapsedMs(), 0);
    timer.Stop();
    timer.Start();
    counter.AdvanceMs(30);
    // Starting again must not move the start of the interval, or only 10 ms would be counted.
    timer.Start();
    counter.AdvanceMs(10);
    EXPECT_EQ(timer.GetElapsedMs(), 40);
}

TEST_F(Stopwatch, ResetRestartsARunningInterval) {
    CTimer timer;
    timer.Start();
    counter.AdvanceMs(30);
    timer.Reset();
    EXPECT_EQ(timer.GetElapsedMs(), 0);
    counter.AdvanceMs(20);
    EXPECT_EQ(timer.GetElapsedMs(), 20);
    timer.Stop();
    // A stopped timer stays stopped after Reset, so the following 20 ms do not count.
    timer.Reset();
    counter.AdvanceMs(20);
    EXPECT_EQ(timer.GetElapsedMs(), 0);
}

TEST(StopwatchRange, LongRunsDoNotOverflowTheMillisecondProduct) {
    platform::ManualPerfCounter counter(1000000000);
    platform::InstallPerfCounter(&counter);
    CTimer timer;
    timer.Start();
    // Multiplying 2^62 ticks by 1000 before dividing would not fit in 64 bits.
    counter.Advance(int64_t{1} << 62);
    EXPECT_EQ(timer.GetElapsedMs(), (int64_t{1} << 62) / 1000000);
    // The counter is local and no fixture cleans up here, so it is uninstalled before it goes
    // away.
    platform::InstallPerfCounter(nullptr);
}

} // namespace
