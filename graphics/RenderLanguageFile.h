#pragma once

#include "platform/window/WindowSystem.h"

#include <array>
#include <cstddef>
#include <string>

// The three lines of "Render.lan": the caption of the render frame's fatal-error box, its text, and a line
// not used.
using RenderLanLines = std::array<std::string, 3>;

// Characters kept of each line; a longer line is cut.
inline constexpr std::size_t kRenderLanLineLength = 511;

// Reads the lines of "Render.lan" in the current folder (its name matched without regard to case) one after
// the other, each as read, line feed included. A line missing at the end of the file repeats the one before
// it; an empty file gives empty lines. When the file cannot be opened: the fatal box "Could not open
// Render.lan" / "Error!" and false.
bool ReadRenderLan(platform::WindowSystem& window, RenderLanLines& lines);
