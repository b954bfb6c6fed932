#pragma once

#include <cstdint>

// The keyboard keys the demo's tests press (DirectInput key codes): the arrows, space (cross in play), Return
// (cross in the menus), Escape (start) and "1" (circle: the gun).
inline constexpr uint8_t kKeyUp = 200;
inline constexpr uint8_t kKeyDown = 208;
inline constexpr uint8_t kKeyLeft = 203;
inline constexpr uint8_t kKeyRight = 205;
inline constexpr uint8_t kKeySpace = 57;
inline constexpr uint8_t kKeyReturn = 28;
inline constexpr uint8_t kKeyEscape = 1;
inline constexpr uint8_t kKeyCircle = 2;
