#pragma once

#include "graphics/RenderFrame.h"

#include <functional>
#include <memory>

namespace platform {
class WindowSystem;
}

// What the program hands the graphics engine for opening the display: the main window, and how to make the
// build's render frame (called once, when the main window exists).
struct DisplaySetup {
    platform::WindowSystem* window = nullptr;
    std::function<std::unique_ptr<RenderFrame>()> makeFrame;
};
