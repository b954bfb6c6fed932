#pragma once

#include "foundation/matrix44/Matrix44.h"

// The projection of the hardware frame, with a far distance of at least 50000: x scaled by
// c = cot(fov / 2), y by aspect x c, and view depth mapped to 0 (near) .. w (far) with w = depth.
Matrix44 MakeProjection(float nearDistance, float farDistance, float fov, float aspect);
