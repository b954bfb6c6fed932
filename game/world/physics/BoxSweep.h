#pragma once

#include "foundation/math/Vector3.h"

#include <cstdint>

// Planar sweeps of an axis-aligned square against a rotated rectangle, in entry and exit fractions of the
// move (the x-y plane; z plays no part).

// The interval [aMin, aMax] moving at speed against [bMin, bMax]. Lowers exit to the fraction at which the
// intervals part (-1.0 when they never meet ahead); raises entry to the fraction at which they meet and
// answers 1 when they meet during the move (touching intervals closing in meet at 0); answers 0 when they
// overlap already or touch without closing in (entry unchanged) or do not meet during the move (entry 2.0).
int32_t SweepAxisInterval(float aMin, float aMax, float bMin, float bMax, float speed, float& entry,
                          float& exit);

struct BoxSweepHit {
    Vector2 normal;
    float entry;
    float exit;
};

// The square [0, side]^2 at bodyCorner moving by move against the rectangle with corner at rectangleCorner,
// edges size.x along u and size.y along v = (-u.y, u.x). Answers 1 with entry and exit when the sweep
// meets the rectangle (entry < exit), else 0 and hit untouched. The normal is that of the last axis (x, y,
// u, v in this order) whose gap closes during the move; a square already overlapping on every axis gets
// entry -1.0 and the zero normal.
int32_t SweepBoxAgainstBox(const Vector2& bodyCorner, float side, const Vector2& move,
                           const Vector2& rectangleCorner, const Vector2& size, const Vector2& u,
                           BoxSweepHit& hit);
