#pragma once

#include "graphics/RenderFrame.h"

#include <memory>

namespace platform {
class SdlWindowSystem;
}

// The render frame of the Varn5 program: a CD3DFrame drawing with a GPU device on the main window, which
// must exist and have been made after platform::PrepareGpuWindows. The frame is set up by its Init, as
// the graphics engine opens the display; the window system must outlive it.
std::unique_ptr<RenderFrame> MakeD3DFrame(platform::SdlWindowSystem& windows);
