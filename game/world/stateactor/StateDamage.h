#pragma once

#include "foundation/math/Vector3.h"

// The push of a touch: the horizontal unit direction from one position to another, or straight up when
// they differ only in height, times the strength.
Vector3 HorizontalPush(const Vector3& from, const Vector3& to, float strength);
