#pragma once

#include "graphics/RenderFrame.h"
#include "platform/display/Display.h"

#include <functional>
#include <memory>

namespace platform {
class WindowSystem;
}

// The build's render frame and the display it draws on, when it draws on one; the display outlives the
// frame. A frame alone converts to its parts.
struct RenderFrameParts {
    RenderFrameParts() = default;
    RenderFrameParts(std::unique_ptr<platform::Display> shown, std::unique_ptr<RenderFrame> made)
        : display(std::move(shown)), frame(std::move(made)) {}
    template <typename Frame>
    RenderFrameParts(std::unique_ptr<Frame> made) : frame(std::move(made)) {}

    std::unique_ptr<platform::Display> display;
    std::unique_ptr<RenderFrame> frame;
};

// What the program hands the graphics engine for opening the display: the main window, and how to make the
// build's render frame (called once, when the main window exists). The engine releases both parts when it
// is shut down, before the main window goes.
struct DisplaySetup {
    platform::WindowSystem* window = nullptr;
    std::function<RenderFrameParts()> makeFrame;
};
