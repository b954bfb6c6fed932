#pragma once

#include <cstdint>

// The state of one console pad: four analog bytes (0 full left or up, 128 centre, 255 full right or down:
// stick X, stick Y, second stick X, second stick Y) and the button word, of which the low 16 bits are used.
struct PadState {
    uint8_t analog[4];
    uint32_t buttons;
};
static_assert(sizeof(PadState) == 8);

inline constexpr uint8_t kPadAxisCentre = 128;
inline constexpr PadState kNeutralPadState{{kPadAxisCentre, kPadAxisCentre, kPadAxisCentre, kPadAxisCentre},
                                           0};

// Pad button bits; the bit index is what the pad messages carry. Bits 0 to 2 are never set.
inline constexpr uint32_t PadButtonStart = 0x0008;
inline constexpr uint32_t PadButtonUp = 0x0010;
inline constexpr uint32_t PadButtonRight = 0x0020;
inline constexpr uint32_t PadButtonDown = 0x0040;
inline constexpr uint32_t PadButtonLeft = 0x0080;
inline constexpr uint32_t PadButtonL2 = 0x0100;
inline constexpr uint32_t PadButtonR2 = 0x0200;
inline constexpr uint32_t PadButtonL1 = 0x0400;
inline constexpr uint32_t PadButtonR1 = 0x0800;
inline constexpr uint32_t PadButtonTriangle = 0x1000;
inline constexpr uint32_t PadButtonCircle = 0x2000;
inline constexpr uint32_t PadButtonCross = 0x4000;
inline constexpr uint32_t PadButtonSquare = 0x8000;

// Event classes of the pad messages; p1 of every pad message points to one of these values.
inline constexpr uint32_t PadEventButtons = 2;
inline constexpr uint32_t PadEventAxes = 4;

// Pad messages: OR the button's bit index into the down and up ids, add the axis (0 X, 1 Y, 2 second X,
// 3 second Y) to the axis id. p2 of an axis message points to the axis byte.
inline constexpr uint32_t PadButtonDownMessage = 0x50;
inline constexpr uint32_t PadButtonUpMessage = 0x90;
inline constexpr uint32_t PadAxisMessage = 0x211;
