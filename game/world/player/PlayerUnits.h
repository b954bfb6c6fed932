#pragma once

// The player runs in ticks, 300 a second: stored speeds and gravities per second are scaled by this.
inline constexpr float kTicksPerSecond = 300.0f;
inline constexpr float kPerTick = 1.0f / kTicksPerSecond;
