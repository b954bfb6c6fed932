/*
 * Writes the frame's statistics as lines of text down the left edge of a surface. Each line is
 * formatted into one shared buffer and written at once, before the next overwrites it.
 */
#include "render_soft/frame/StatisticsOverlay.h"

#include "platform/display/SurfaceText.h"

#include <cstdio>

namespace {

constexpr int32_t kLineHeight = 16;
// The pixel figure is given in frames of 640 x 240 pixels.
constexpr double kPixelsPerFrame = 1.0 / 153600;

// Rounds down for positive figures: 1536 bytes show as 1 k.
int KiloBytes(int64_t bytes) {
    return static_cast<int>(bytes / 1024);
}

} // namespace

bool DrawStatisticsOverlay(platform::DisplaySurface& surface, const FrameStatistics& statistics) {
    platform::SurfaceText text(surface);
    // The false result tells the caller that nothing was shown, so it keeps its heap count.
    if (!text.IsReady()) {
        return false;
    }
    char line[160];
    int32_t y = 0;
    const auto write = [&](int length) {
        // snprintf gives a negative length on error. That line stays blank but still takes its
        // height, so the lines below keep their places.
        if (length > 0) {
            text.Write(0, y, line);
        }
        y += kLineHeight;
    };
    write(std::snprintf(line, sizeof line, "FPS = %.2f", statistics.framesPerSecond));
    write(std::snprintf(line, sizeof line, "Texture changes = %i", statistics.textureChanges));
    write(std::snprintf(line, sizeof line,
                        "Render Heap Usage : Current = %i k, Allocated = %i k, Peak = %i k",
                        KiloBytes(statistics.heapUsage), KiloBytes(statistics.heapAllocated),
                        KiloBytes(statistics.heapPeak)));
    write(std::snprintf(line, sizeof line, "Triangles per frame : %i", statistics.triangles));
    write(std::snprintf(line, sizeof line, "Vertices per frame : %i", statistics.vertices));
    // 307200 pixels show as 2.000000.
    write(std::snprintf(line, sizeof line, "Pixels per frame : %f", statistics.pixels * kPixelsPerFrame));
    return true;
}
