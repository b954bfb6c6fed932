#pragma once

#include "foundation/math/Vector3.h"
#include "graphics/system2d/ScreenSize.h"

class RenderFrame;

// A world point projected with the render frame's last uploaded camera.
struct ScreenPoint {
    float x;     // display pixels, left to right
    float y;     // display pixels, top to bottom
    float depth; // the point's distance along the view
};

// false when the point lies less than 0.01 in front of the camera or its depth falls outside the ordering
// table (trunc(projected z x 2048) outside 0..2047).
bool ProjectToScreen(const RenderFrame& frame, ScreenSize screen, const Vector3& position, ScreenPoint& out);
