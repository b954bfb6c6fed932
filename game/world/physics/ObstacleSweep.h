#pragma once

#include "foundation/math/Vector3.h"

#include <cstdint>

class ICollD;

struct ObstacleHit {
    // Faces against the relative move.
    Vector3 normal;
    float entry;
    float exit;
};

// Sweeps the body's footprint square (half width -(extent min x)) from start by the move relative to the
// obstacle against the obstacle's footprint rectangle at obstacleAtEntry (its position at the sweep's entry
// time) with its current rotation. 0 at once when the obstacle is out of reach along x or y; an obstacle
// or body without a box is never hit.
int32_t SweepBodyAgainstObstacle(const ICollD& body, const Vector3& start, const Vector3& relativeMove,
                                 const ICollD& obstacle, const Vector3& obstacleAtEntry, ObstacleHit& hit);
