#pragma once

#include "foundation/math/Vector3.h"

#include <cstdint>

// What the data-driven actors share of dealing and taking damage.

// The push of a touch: the horizontal unit direction from one position to another, or straight up when
// they differ only in height, times the strength.
Vector3 HorizontalPush(const Vector3& from, const Vector3& to, float strength);

// Health after a hit of that amount, held inside the i32 range.
int32_t LowerHealth(int32_t health, int32_t amount);
