/*
 * Sweeps an axis-aligned square against a rotated rectangle by testing four axes in turn: x, y and
 * the rectangle's own two edges. One pair of entry and exit fractions is shared by the four tests,
 * and SweepAxisInterval narrows it on each. The shapes meet during the move when entry is still
 * below exit after the last axis.
 */
#include "game/world/physics/BoxSweep.h"

#include <algorithm>

int32_t SweepAxisInterval(float aMin, float aMax, float bMin, float bMax, float speed, float& entry,
                          float& exit) {
    float gap;
    float pass;
    float v;
    if (speed > 0.0f) {
        gap = bMin - aMax;
        pass = bMax - aMin;
        v = speed;
    } else {
        gap = aMin - bMax;
        pass = aMax - bMin;
        v = -speed;
    }
    // The intervals are already past each other or moving apart. The exit of -1.0 can't be above
    // any entry, so the final test of the box sweep fails.
    if (pass <= 0.0f) {
        exit = -1.0f;
    } else if (pass < v && pass / v < exit) {
        // Only a parting within this move lowers exit.
        exit = pass / v;
    }
    // Touching while closing in is an entry at 0, not an overlap: otherwise a body that a slide left
    // touching a second wall (a corner) would pass through it on the next sweep.
    if (gap < 0.0f || (gap == 0.0f && v == 0.0f)) {
        return 0;
    }
    if (gap >= v) {
        // 2.0 is the highest exit there is, so one axis that stays apart rules out the hit.
        entry = 2.0f;
        return 0;
    }
    // The latest meeting counts, as all axes must overlap at once. Example: [0, 10] moving at 40
    // towards [30, 50] has a gap of 20, so entry becomes 0.5.
    entry = std::max(entry, gap / v);
    return 1;
}

int32_t SweepBoxAgainstBox(const Vector2& bodyCorner, float side, const Vector2& move,
                           const Vector2& rectangleCorner, const Vector2& size, const Vector2& u,
                           BoxSweepHit& hit) {
    const Vector2 v{-u.y, u.x};
    const Vector2 d{rectangleCorner.x - bodyCorner.x, rectangleCorner.y - bodyCorner.y};
    float entry = -1.0f;
    float exit = 2.0f;
    // Stays zero when no gap closes during the move (the square already overlaps on every axis).
    Vector2 normal{0.0f, 0.0f};

    // Each rectangle edge widens the range to the side it points to. With u = (0, 1) and size (4,
    // 2), the x range runs from d.x - 2 to d.x.
    const float xMin = d.x + std::min(0.0f, u.x * size.x) + std::min(0.0f, -u.y * size.y);
    const float xMax = d.x + std::max(0.0f, u.x * size.x) + std::max(0.0f, -u.y * size.y);
    if (SweepAxisInterval(0.0f, side, xMin, xMax, move.x, entry, exit)) {
        normal = {1.0f, 0.0f};
    }
    const float yMin = d.y + std::min(0.0f, u.y * size.x) + std::min(0.0f, u.x * size.y);
    const float yMax = d.y + std::max(0.0f, u.y * size.x) + std::max(0.0f, u.x * size.y);
    if (SweepAxisInterval(0.0f, side, yMin, yMax, move.y, entry, exit)) {
        normal = {0.0f, 1.0f};
    }
    // Here the roles turn: the square's corner is taken relative to the rectangle's, so the
    // rectangle is simply [0, size.x] along u.
    const float pu = -(d.x * u.x + d.y * u.y);
    const float uMin = pu + std::min(0.0f, u.x * side) + std::min(0.0f, u.y * side);
    const float uMax = pu + std::max(0.0f, u.x * side) + std::max(0.0f, u.y * side);
    if (SweepAxisInterval(uMin, uMax, 0.0f, size.x, move.x * u.x + move.y * u.y, entry, exit)) {
        normal = u;
    }
    const float pv = -(d.x * v.x + d.y * v.y);
    const float vMin = pv + std::min(0.0f, v.x * side) + std::min(0.0f, v.y * side);
    const float vMax = pv + std::max(0.0f, v.x * side) + std::max(0.0f, v.y * side);
    if (SweepAxisInterval(vMin, vMax, 0.0f, size.y, move.x * v.x + move.y * v.y, entry, exit)) {
        normal = v;
    }
    if (!(entry < exit)) {
        return 0;
    }
    hit = {normal, entry, exit};
    return 1;
}
