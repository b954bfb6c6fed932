#pragma once

#include "platform/window/WindowSystem.h"

// Whether this processor can run the software renderer's spans.
using SpanPathCheck = bool (*)();

// Creates the main window ("VARN5", titled "Varn5") with a 640 x 480 client area, or the windowed size of
// the video settings when a window on a device other than the default one is asked for; checks the
// processor and shows the window with the cursor hidden. False when the window cannot be made, or when the
// processor check fails, after a message box that says so.
bool CreateMainWindow(platform::WindowSystem& windows, SpanPathCheck hasSpanPath);
