#pragma once

#include <cstdint>

// A display surface as its lock gives it: pixels, line pitch and channel masks. RGB555 (masks together
// 0x7FFF) and RGB565 (0xFFFF) are the formats the frame buffer can be copied to.
struct LockedSurface {
    void* bits = nullptr;
    int32_t pitch = 0; // bytes from the start of one line to the next
    int32_t width = 0;
    int32_t height = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
};
