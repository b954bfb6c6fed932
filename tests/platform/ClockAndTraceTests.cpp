/*
 * Swaps in two process-wide hooks and reads them back: a manual clock behind the global clock, and
 * trace captures that stack, so that output goes to the innermost live one.
 */
#include "platform/Clock.h"
#include "platform/TraceSink.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, ManualClockWrapsLikeTheSystemClock) {
    platform::ManualClock clock(0xFFFFFFF0u);
    platform::InstallClock(&clock);
    EXPECT_EQ(platform::CurrentClock().Milliseconds(), 0xFFFFFFF0u);
    clock.Advance(0x20);
    // 0xFFFFFFF0 + 0x20 is 0x100000010; the 32-bit count keeps 0x10.
    EXPECT_EQ(platform::CurrentClock().Milliseconds(), 0x10u);
    clock.Set(5);
    EXPECT_EQ(platform::CurrentClock().Milliseconds(), 5u);
    // The clock is a local, so it is uninstalled before it goes out of scope.
    platform::InstallClock(nullptr);
    EXPECT_NE(&platform::CurrentClock(), &clock);
}

TEST(Trace, CapturesNestAndRestore) {
    platform::TraceCapture outer;
    platform::WriteTrace("one\n");
    {
        platform::TraceCapture inner;
        platform::WriteTrace("two\n");
        EXPECT_EQ(inner.Text(), "two\n");
    }
    platform::WriteTrace("three\n");
    EXPECT_EQ(outer.Text(), "one\nthree\n");
}

} // namespace
