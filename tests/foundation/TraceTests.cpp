/*
 * Text passed to Trace and TraceFormat is captured from the sink and compared whole, so an added
 * line end, or output for a null text, would fail.
 */
#include "foundation/util/Trace.h"
#include "platform/TraceSink.h"

#include <gtest/gtest.h>

namespace {

TEST(Trace, WritesTheTextAsGivenToTheSink) {
    platform::TraceCapture capture;
    Trace("CMovieStreamer::Setup(...)\n");
    Trace(nullptr);
    Trace("no line end");
    EXPECT_EQ(capture.Text(), "CMovieStreamer::Setup(...)\nno line end");
}

TEST(Trace, FormatsLikePrintf) {
    platform::TraceCapture capture;
    TraceFormat("scope 0x%04X entry %u %s\n", 0x12u, 7u, "not built");
    // Output of 40000 characters must arrive uncut.
    const std::string longText(40000, 'x');
    TraceFormat("%s", longText.c_str());
    EXPECT_EQ(capture.Text(), "scope 0x0012 entry 7 not built\n" + longText);
}

} // namespace
