#pragma once

#include <cstdint>

// Interfaces of the graphics engine (component GraphicEngineComponentId).
inline constexpr uint32_t GraphicSystemInterfaceId = 0x4010100;
inline constexpr uint32_t DisplayInterfaceId = 0x4000200;
inline constexpr uint32_t System3DInterfaceId = 0x4000300;
