/*
 * Keeps a fixed-capacity set of ground quad trees and answers where a body stands and how far it
 * can move before walkable ground ends. Point queries combine into a footprint test over four
 * corners. A sweep applies that test to the end of the move, then walks across triangles to find
 * the blocking edge, and settles for a stop near the edge, a short sidestep or no movement. Its
 * result is the fraction of the move that was accepted.
 */
#include "game/world/ground/GroundQuadTreeSet.h"

#include "foundation/util/Trace.h"
#include "game/world/collision/CollD.h"
#include "game/world/collision/GroundSurface.h"
#include "game/world/physics/BodyState.h"

#include <cmath>

namespace {

constexpr float kEdgeClearance = 5.0f;
constexpr float kSlideFraction = 0.05f;
// Being above zero, this sends the sweep into its edge branch, not into the sidestep that a
// fraction of 0 selects.
constexpr float kBlockedFraction = 0.01f;

// The footprint corners in their fixed order: (+,+), (+,-), (-,-), (-,+).
constexpr float kCornerSigns[4][2] = {{1.0f, 1.0f}, {1.0f, -1.0f}, {-1.0f, -1.0f}, {-1.0f, 1.0f}};

Vector2 Normalized2(float x, float y) {
    const float length = std::sqrt(x * x + y * y);
    // A zero vector stays zero, as dividing by its length would give NaN.
    if (length == 0.0f) {
        return {0.0f, 0.0f};
    }
    return {x / length, y / length};
}

// Taken from min.x alone and used for both axes, so the footprint is a square centred on the body;
// min.x = -20 gives 20. Without a box the four corners fall on one point.
float HalfSize(const ICollD& body) {
    const BoundingBox* box = body.GetExtent().box;
    return box ? -box->min.x : 0.0f;
}

} // namespace

bool GroundQuadTreeSet::Add(const ICollD* quadTree) {
    if (count_ == kCapacity) {
        Trace("GroundQuadTreeSet::Add: ground set full\n");
        return false;
    }
    // The position is copied once, so a tree that moves later is still queried at its old place.
    quadTree->GetPosition(origins_[static_cast<size_t>(count_)]);
    quadTrees_[static_cast<size_t>(count_)] = quadTree;
    ++count_;
    return true;
}

void GroundQuadTreeSet::Remove(const ICollD* quadTree) {
    for (int32_t row = 0; row < count_; ++row) {
        if (quadTrees_[static_cast<size_t>(row)] == quadTree) {
            // The last row fills the gap, which keeps the rows dense but changes their order, and
            // Query depends on that order.
            const size_t last = static_cast<size_t>(count_ - 1);
            origins_[static_cast<size_t>(row)] = origins_[last];
            quadTrees_[static_cast<size_t>(row)] = quadTrees_[last];
            quadTrees_[last] = nullptr;
            --count_;
            return;
        }
    }
}

int32_t GroundQuadTreeSet::Query(GroundContact& out, float x, float y) const {
    ObjectTransform placement;
    placement.rotation.SetIdentity();
    for (int32_t row = 0; row < count_; ++row) {
        const ICollD* quadTree = quadTrees_[static_cast<size_t>(row)];
        const I3DCollisionObject* object = quadTree->GetExtent().ground;
        if (!object) {
            continue;
        }
        placement.position = origins_[static_cast<size_t>(row)];
        // The first row that hits wins, even if a later tree has higher ground at the same point.
        if (object->QueryGround(out.hit, x, y, placement)) {
            out.quadTree = quadTree;
            return 1;
        }
    }
    return 0;
}

int32_t GroundQuadTreeSet::QueryFootprint(GroundContact& out, const Vector3& centre, float s) const {
    GroundContact highest;
    for (int corner = 0; corner < 4; ++corner) {
        GroundContact contact;
        if (!Query(contact, centre.x + kCornerSigns[corner][0] * s, centre.y + kCornerSigns[corner][1] * s)) {
            // One corner without ground fails the whole footprint and leaves out unchanged.
            return 0;
        }
        if (corner == 0 || contact.hit.position.z > highest.hit.position.z) {
            highest = contact;
        }
    }
    out = highest;
    return 1;
}

bool GroundQuadTreeSet::IsWalkable(const ICollD& body, const GroundContact& contact) const {
    const GroundSurface* surface =
        contact.quadTree ? contact.quadTree->GetSurface(contact.hit.entryId) : nullptr;
    if (!surface || surface->walkable == 0) {
        return false;
    }
    const BodyState* state = body.GetBodyState();
    const float stepHeight = state ? state->stepHeight : 0.0f;
    Vector3 position;
    body.GetPosition(position);
    // Measured from the body's current position, not from the swept target. At z 100 with a step
    // of 30, ground at 129 passes and 130 does not; ground far below passes too.
    return position.z + stepHeight > contact.hit.position.z;
}

float GroundQuadTreeSet::WalkToEdge(const ICollD& body, const Vector3& p, const Vector3& move,
                                    Vector2& normal) const {
    GroundContact contact;
    if (!Query(contact, p.x, p.y)) {
        return 0.0f;
    }
    Vector3 m = move;
    Vector2 d = Normalized2(m.x, m.y);
    // A move with no horizontal part has no direction to walk in, so +x stands in for it.
    if (m.x == 0.0f && m.y == 0.0f) {
        d = {1.0f, 0.0f};
        m.x = 1.0f;
    }
    for (int32_t step = 0;; ++step) {
        int32_t edge = 0;
        Vector3 exitPoint;
        // The ray starts at p for each triangle; only the triangle changes as the walk goes on.
        if (!TriangleExitEdge(contact.hit.corners, p, d, edge, exitPoint)) {
            return 0.0f;
        }
        GroundContact next;
        if (Query(next, exitPoint.x, exitPoint.y) && IsWalkable(body, next)) {
            if (step + 1 == kWalkSteps) {
                Trace("GroundQuadTreeSet::WalkToEdge: walk bound reached\n");
                return 1.0f;
            }
            contact = next;
            continue;
        }
        const Vector3& cornerA = contact.hit.corners[edge];
        const Vector3& cornerB = contact.hit.corners[(edge + 1) % 3];
        const Vector2 a{cornerA.x - p.x, cornerA.y - p.y};
        const Vector2 b{cornerB.x - p.x, cornerB.y - p.y};
        const Vector2 n = Normalized2(-(b.y - a.y), b.x - a.x);
        // d0 and d1 are the signed distances of the move's start and end from the edge line. With
        // the edge 10 ahead and a move of 40 straight at it, they are 10 and -30, so t is 10 / 40
        // = 0.25.
        const float d0 = -(a.x * n.x + a.y * n.y);
        const float d1 = (m.x - a.x) * n.x + (m.y - a.y) * n.y;
        normal = n;
        // A move parallel to the edge (possible only through rounding) counts as stopped at once.
        const float t = d0 != d1 ? d0 / (d0 - d1) : 0.0f;
        // A move that ends short of the edge gives more than 1: a move of 5 towards an edge 10
        // away gives 2.
        return t > 0.0f ? t : kBlockedFraction;
    }
}

float GroundQuadTreeSet::FootprintEdgeFraction(const ICollD& body, const Vector3& position,
                                               const Vector3& move, Vector2& normal, float s) const {
    float smallest = 0.0f;
    for (int corner = 0; corner < 4; ++corner) {
        const Vector3 p{position.x + kCornerSigns[corner][0] * s, position.y + kCornerSigns[corner][1] * s,
                        position.z};
        Vector2 n{0.0f, 0.0f};
        const float f = WalkToEdge(body, p, move, n);
        // The corner that is stopped first limits the whole body, and its edge supplies the
        // normal.
        if (corner == 0 || f < smallest) {
            smallest = f;
            normal = n;
        }
    }
    return smallest;
}

float GroundQuadTreeSet::SweepGroundQuadTree(const ICollD& body, const Vector3& start, const Vector3& move,
                                             Vector3& normal, GroundContact& out) const {
    const float s = HalfSize(body);
    GroundContact contact;
    const Vector3 target{start.x + move.x, start.y + move.y, start.z + move.z};
    if (QueryFootprint(contact, target, s) && IsWalkable(body, contact)) {
        out = contact;
        return 1.0f;
    }
    Vector2 n{0.0f, 0.0f};
    const float f = FootprintEdgeFraction(body, start, move, n, s);
    // The stop point is pushed off the edge along the normal and needs a full footprint again. If
    // that fails, the sidestep is not tried.
    if (f > 0.0f && f < 1.0f) {
        const Vector3 q{start.x + move.x * f + kEdgeClearance * n.x,
                        start.y + move.y * f + kEdgeClearance * n.y, start.z + move.z * f};
        if (QueryFootprint(contact, q, s) && IsWalkable(body, contact)) {
            out = contact;
            normal = {n.x, n.y, 0.0f};
            return f;
        }
    } else {
        // k points to the right of the move. For a move of (100, 0) it is (0, -1), so the tries
        // are at (5, -5) and then (5, 5) from the start.
        const Vector2 k = Normalized2(move.y, -move.x);
        for (const float side : {1.0f, -1.0f}) {
            const Vector3 q{start.x + move.x * kSlideFraction + side * kEdgeClearance * k.x,
                            start.y + move.y * kSlideFraction + side * kEdgeClearance * k.y,
                            start.z + move.z * kSlideFraction};
            if (QueryFootprint(contact, q, s) && IsWalkable(body, contact)) {
                out = contact;
                normal = {side * k.x, side * k.y, 0.0f};
                return kSlideFraction;
            }
        }
    }
    // Clearing quadTree first lets the caller see when even the start has no full footprint, since
    // QueryFootprint writes nothing on failure.
    out.quadTree = nullptr;
    QueryFootprint(out, start, s);
    return 0.0f;
}

// Finds the edge through which a ray from p along d leaves the triangle, by sorting the corners
// into right and left of the ray. Returns 0 when all corners lie on one side.
int32_t TriangleExitEdge(const Vector3 (&corners)[3], const Vector3& p, const Vector2& d, int32_t& edge,
                         Vector3& exitPoint) {
    Vector2 a[3];
    bool right[3];
    for (int i = 0; i < 3; ++i) {
        a[i] = {corners[i].x - p.x, corners[i].y - p.y};
        right[i] = d.x * a[i].y - d.y * a[i].x < 0.0f;
    }
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        // With counter-clockwise corners and p inside, the edge that passes from right to left is
        // the one ahead; the opposite change lies behind.
        if (right[i] && !right[j]) {
            const Vector2 e{a[i].x - a[j].x, a[i].y - a[j].y};
            const Vector2 across = Normalized2(-e.y, e.x);
            // The exit point lies 2 units beyond the middle of the edge, not where the ray crosses
            // it, so a query there lands past the shared border.
            exitPoint = {p.x + (a[i].x + a[j].x) * 0.5f + 2.0f * across.x,
                         p.y + (a[i].y + a[j].y) * 0.5f + 2.0f * across.y, p.z};
            edge = i;
            return 1;
        }
    }
    return 0;
}
