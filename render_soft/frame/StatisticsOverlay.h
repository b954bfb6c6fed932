#pragma once

#include "platform/display/DisplaySurface.h"

#include <cstdint>

// What the statistics overlay shows.
struct FrameStatistics {
    double framesPerSecond = 0.0;
    int32_t textureChanges = 0;
    int64_t heapUsage = 0; // bytes
    int64_t heapAllocated = 0;
    int64_t heapPeak = 0;
    int32_t triangles = 0;
    int32_t vertices = 0;
    int32_t pixels = 0;
};

// Writes the six lines of the overlay in white at the left edge of the surface, 16 pixels apart. False,
// with nothing written, when the surface cannot be locked.
bool DrawStatisticsOverlay(platform::DisplaySurface& surface, const FrameStatistics& statistics);
