#pragma once

#include "platform/display/HeadlessDisplay.h"
#include "render_soft/surface/SoftSurfaceBuilder.h"
#include "tests/game/DemoLevelEngine.h"
#include "tests/support/HeadlessSoftScreen.h"

// The demo engine on a 640 x 480 software frame; display is the frame's headless display, set when the
// engine opens it (owned by the graphics engine).
struct SoftDemoLevel {
    platform::HeadlessDisplay* display = nullptr;
    CSoftSurfaceBuilder surfaces;
    DemoLevelEngine level{[this] { return MakeHeadlessSoftFrame(SoftFrameSize::Size640x480, display); },
                          surfaces};
};
