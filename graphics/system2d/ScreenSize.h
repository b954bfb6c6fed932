#pragma once

#include <cstdint>

class IRVDisplay;

// The display size in pixels, as the graphics engine's screen holds it.
struct ScreenSize {
    int32_t width = 0;
    int32_t height = 0;
};

// 0 x 0 without a display or before the display is open.
ScreenSize GetScreenSize(IRVDisplay* display);
