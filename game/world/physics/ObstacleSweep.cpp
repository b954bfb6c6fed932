/*
 * Turns a body and an obstacle into the square and rectangle of the planar box sweep, after a
 * cheap distance test, and turns the resulting normal to face the body's relative move.
 */
#include "game/world/physics/ObstacleSweep.h"

#include "game/world/collision/CollD.h"
#include "game/world/physics/BoxSweep.h"

#include <algorithm>
#include <cmath>

int32_t SweepBodyAgainstObstacle(const ICollD& body, const Vector3& start, const Vector3& relativeMove,
                                 const ICollD& obstacle, const Vector3& obstacleAtEntry, ObstacleHit& hit) {
    const BoundingBox* bodyBox = body.GetExtent().box;
    const BoundingBox* box = obstacle.GetExtent().box;
    if (!bodyBox || !box) {
        return 0;
    }
    const float r = -bodyBox->min.x;
    const float reach = std::max(-box->min.x, box->max.x) + std::max(-box->min.y, box->max.y);
    ObjectTransform current;
    obstacle.GetCurrentTransform(current);
    const float dx = start.x - current.position.x;
    const float dy = start.y - current.position.y;
    if (std::fabs(dx) > reach + std::fabs(relativeMove.x) ||
        std::fabs(dy) > reach + std::fabs(relativeMove.y)) {
        return 0;
    }
    Vector3 corner;
    // The rectangle's corner is the box minimum, turned by the current rotation and then placed at
    // the entry position. Its z is not used.
    Matrix33MulVector(corner, current.rotation, box->min);
    Vector3AddInPlace(corner, obstacleAtEntry);
    const Vector2 size{box->max.x - box->min.x, box->max.y - box->min.y};
    const Vector2 u{current.rotation.m[0], current.rotation.m[3]};
    BoxSweepHit sweep{};
    // The sweep wants the square by its corner: a start of (100, 50) with r = 30 gives corner (70,
    // 20) and side 60.
    if (!SweepBoxAgainstBox({start.x - r, start.y - r}, 2.0f * r, {relativeMove.x, relativeMove.y},
                            {corner.x, corner.y}, size, u, sweep)) {
        return 0;
    }
    hit.normal = {sweep.normal.x, sweep.normal.y, 0.0f};
    // The sweep answers the axes themselves, whichever side was hit. A relative move of (5, 0)
    // with normal (1, 0) gives a dot product of 5, so the normal becomes (-1, 0). A zero normal
    // stays zero.
    if (Vector3Dot(hit.normal, relativeMove) > 0.0f) {
        Vector3Negate(hit.normal, hit.normal);
    }
    hit.entry = sweep.entry;
    hit.exit = sweep.exit;
    return 1;
}
