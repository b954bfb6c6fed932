#pragma once

#include <cstdint>

// The three internal frame-buffer sizes of the software builds; each program picks one.
enum class SoftFrameSize { Size320x240, Size640x240, Size640x480 };

constexpr int32_t FrameWidth(SoftFrameSize size) {
    return size == SoftFrameSize::Size320x240 ? 320 : 640;
}
constexpr int32_t FrameHeight(SoftFrameSize size) {
    return size == SoftFrameSize::Size640x480 ? 480 : 240;
}

// The display the frame buffer is copied to is always 640 x 480.
inline constexpr int32_t kDisplayWidth = 640;
inline constexpr int32_t kDisplayHeight = 480;
