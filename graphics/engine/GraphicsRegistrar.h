#pragma once

#include "graphics/engine/DisplaySetup.h"

class ISurfaceBuilder;

// The graphics library's registrar: enters a new graphics engine in the component table
// (GraphicEngineComponentId, init priority 1), installs the renderer's surface builder, appends the
// graphics resource factory and adds ResetGraphicsLibrary to the engine reset. The program calls it once,
// after the core library's registrar.
void RegisterGraphicsLibrary(DisplaySetup setup, ISurfaceBuilder* surfaces);

// The graphics library's part of the engine reset: no render frame and no surface builder, clear frustum
// planes, no movie frame drawn, the particle generator and the gamma tables as at program start.
void ResetGraphicsLibrary();

// The high-level graphics library's registrar: appends its resource factory; it has no component. The
// program calls it right after the graphics library's registrar.
void RegisterHighLevelGraphicsLibrary();

// The application shell's display step: opens the 640 x 480 x 16 display through the graphics engine.
void OpenGraphicsDisplay();
