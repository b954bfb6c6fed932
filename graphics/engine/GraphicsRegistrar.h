#pragma once

#include "graphics/engine/DisplaySetup.h"

class ISurfaceBuilder;

// The graphics library's registrar: enters a new graphics engine in the component table
// (GraphicEngineComponentId, init priority 1), installs the renderer's surface builder and appends the
// graphics resource factory. The program calls it once, after the core library's registrar.
void RegisterGraphicsLibrary(DisplaySetup setup, ISurfaceBuilder* surfaces);

// The high-level graphics library's registrar: appends its resource factory; it has no component. The
// program calls it right after the graphics library's registrar.
void RegisterHighLevelGraphicsLibrary();

// The application shell's display step: opens the 640 x 480 x 16 display through the graphics engine.
void OpenGraphicsDisplay();
