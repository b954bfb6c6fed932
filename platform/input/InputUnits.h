#pragma once

#include <cstdint>

namespace platform {

// The key code of an SDL scancode; 0 for a scancode that is no key of a PC keyboard.
std::uint8_t KeyCodeOfScancode(int scancode);

// Whether some key of a PC keyboard has this key code.
bool IsKeyCode(std::uint8_t code);

// A raw SDL axis value (-32768..32767) on the 0..255 scale, linear, with 0 (rest) at 128.
constexpr std::int32_t AxisToByte(std::int16_t raw) {
    return (std::int32_t{raw} + 32768) >> 8;
}

} // namespace platform
