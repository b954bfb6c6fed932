#pragma once

#include "graphics/engine/DisplaySetup.h"

class ISurfaceBuilder;

namespace platform {
class SdlWindowSystem;
}

// What the program's renderer needs of the window system before the main window is made.
void PrepareProgramWindows(platform::SdlWindowSystem& windows);

// The program's render frame and the display it draws on, made once the main window exists.
RenderFrameParts MakeProgramFrame(platform::SdlWindowSystem& windows);

// The renderer's mesh surfaces.
ISurfaceBuilder& ProgramSurfaces();
