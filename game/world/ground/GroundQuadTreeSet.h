#pragma once

#include "foundation/math/ObjectTransform.h"
#include "foundation/math/Vector3.h"
#include "graphics/collision/CollisionObject.h"

#include <array>
#include <cstdint>

class ICollD;

// What the ground under a point is: the collision object's hit and the quadtree descriptor that gave it.
struct GroundContact {
    GroundHit hit;
    const ICollD* quadTree = nullptr;
};

// The ground quadtrees of a level (at most five) and the planar geometry that moves bodies over them. The
// up axis is z; footprints and walks are in the x-y plane. A quadtree's placement is taken once, when it is
// added, as its row's origin; its collision object is asked with that origin and the identity rotation.
class GroundQuadTreeSet {
public:
    static constexpr int32_t kCapacity = 5;
    // A walk gives up, free, after this many walkable triangles.
    static constexpr int32_t kWalkSteps = 5;

    // A row for a ground quadtree; a sixth is refused with a trace (false).
    bool Add(const ICollD* quadTree);
    // The first row of the quadtree takes the last row's place; nothing when it has none.
    void Remove(const ICollD* quadTree);
    int32_t GetCount() const { return count_; }
    const ICollD* GetQuadTree(int32_t row) const { return quadTrees_[static_cast<size_t>(row)]; }

    // The first row with ground under (x, y) fills out: 1. None: 0, out untouched.
    int32_t Query(GroundContact& out, float x, float y) const;
    // Ground under the four corners of the square of half size s around centre (x, y): the highest of
    // them (the earlier on a tie), 1. A corner without ground: 0, out untouched.
    int32_t QueryFootprint(GroundContact& out, const Vector3& centre, float s) const;
    // Nonzero when the body may stand on the contact: its surface is walkable and lies below the body's
    // reach (position z + step height).
    bool IsWalkable(const ICollD& body, const GroundContact& contact) const;

    // Walks from p along the move, triangle by triangle: the fraction of the move at which it meets an edge
    // it cannot cross, with that edge's normal; 1.0 when the walk is free as far as it goes; 0 when it
    // finds no ground at p or no exit edge.
    float WalkToEdge(const ICollD& body, const Vector3& p, const Vector3& move, Vector2& normal) const;
    // The smallest WalkToEdge of the footprint's four corners, with its normal.
    float FootprintEdgeFraction(const ICollD& body, const Vector3& position, const Vector3& move,
                                Vector2& normal, float s) const;
    // The fraction of the move the body can make over the ground, with the contact at the accepted point
    // and, for a stopped or sliding move, the 2-D normal (z 0). 1.0 onto walkable ground; the edge fraction
    // when a point just off the edge is walkable; otherwise 0.05 for a slide to the right or left of a move
    // that no edge stopped; otherwise 0 with the contact under the start. out.quadTree is null when no
    // footprint had ground.
    float SweepGroundQuadTree(const ICollD& body, const Vector3& start, const Vector3& move, Vector3& normal,
                              GroundContact& out) const;

private:
    int32_t count_ = 0;
    std::array<Vector3, kCapacity> origins_{};
    std::array<const ICollD*, kCapacity> quadTrees_{};
};

// The edge through which the ray from p in direction d leaves the triangle (counter-clockwise in x-y): 1
// with its index i (edge i -> i + 1) and a point two units beyond the edge's midpoint; 0 when no edge is
// crossed from right to left.
int32_t TriangleExitEdge(const Vector3 (&corners)[3], const Vector3& p, const Vector2& d, int32_t& edge,
                         Vector3& exitPoint);
