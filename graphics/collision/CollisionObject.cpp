/*
 * Finds the ground height under a world point by taking the point into mesh space, descending the
 * mesh's quadtree to one leaf and testing that leaf's triangles in x-y. Edge tests run in 64-bit
 * integers on a point rounded to whole units; height and normal are then computed in floats and
 * taken back to world space. The tree and its triangle indices were checked when the tree was
 * built, so the query reads them without further tests.
 */
#include "graphics/collision/CollisionObject.h"

#include "graphics/collision/QuadTree.h"
#include "graphics/mesh/Mesh.h"
#include "graphics/mesh/Surface.h"
#include "graphics/system3d/Truncate.h"

#include <cmath>

namespace {

// Mesh points farther out than this lie beyond every triangle (corners are 16-bit).
constexpr float kQueryLimit = 1048576.0f;

// Truncation, then one step away from zero when the rest is half a unit or more.
int64_t RoundHalfAway(float value) {
    const float whole = std::trunc(value);
    int64_t rounded = static_cast<int64_t>(whole);
    // For -2.5 whole is -2 and the rest is half a unit, so the result is -3; -2.4 stays -2.
    if (value - whole >= 0.5f) {
        ++rounded;
    } else if (whole - value >= 0.5f) {
        --rounded;
    }
    return rounded;
}

struct Corner {
    int64_t x;
    int64_t y;
    int64_t z;
};

Corner ReadCorner(const SurfaceRecord& surface, int32_t index) {
    // Corners come from vertex frame 0, whatever frame is being shown.
    const size_t at = surface.VertexOffset(0, index);
    return {surface.vertexFrames.I16(at + kSurfaceVertexXOffset),
            surface.vertexFrames.I16(at + kSurfaceVertexYOffset),
            surface.vertexFrames.I16(at + kSurfaceVertexZOffset)};
}

// (ya - yb)(qx - xa) - (xa - xb)(qy - ya) >= 0: the point is on the inner side of edge a-b, or on it.
bool InsideEdge(const Corner& a, const Corner& b, int64_t qx, int64_t qy) {
    // The products need 64 bits: a corner difference of 65535 times a distance of 1000000 is far
    // past the 32-bit range.
    return (a.y - b.y) * (qx - a.x) - (a.x - b.x) * (qy - a.y) >= 0;
}

Vector3 ToVector(const Corner& c) {
    return {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)};
}

// The leaf the descent from the root reaches; null over a hole.
const CQuadNode* FindLeaf(const CQuadNode* node, int64_t qx, int64_t qy) {
    while (node && !node->leaf) {
        // The split lines are read from the low x, low y child's maximum corner, so without that
        // child the descent stops. A point on a line goes to the low side: with maxX 100.9 the
        // split is 100, so 100 goes low and 101 goes high.
        const CQuadNode* low = node->children[CQuadNode::LowXLowY];
        if (!low) {
            return nullptr;
        }
        const int64_t lx = TruncateToInt32(low->maxX);
        const int64_t ly = TruncateToInt32(low->maxY);
        if (qx > lx) {
            node = node->children[qy > ly ? CQuadNode::HighXHighY : CQuadNode::HighXLowY];
        } else {
            node = qy > ly ? node->children[CQuadNode::LowXHighY] : low;
        }
    }
    return node;
}

} // namespace

ByteView C3DPSXCollisionObject::GetBlockA() const {
    return mesh_->GetBlockA();
}

ByteView C3DPSXCollisionObject::GetBlockB() const {
    return mesh_->GetBlockB();
}

int32_t C3DPSXCollisionObject::QueryGround(GroundHit& out, float x, float y,
                                           const ObjectTransform& placement) const {
    const CQuadNode* root = mesh_->GetQuadRoot();
    if (!root) {
        return 0;
    }
    Matrix33 inverse;
    // The transpose undoes the rotation only while the matrix is a pure rotation, without scale.
    placement.rotation.Transposed(inverse);
    Vector3 m;
    Matrix33MulVector(m, inverse, Vector3{x - placement.position.x, y - placement.position.y, 0.0f});
    // Written as a negated "less than" so that NaN is refused too, before the conversion to
    // integers.
    if (!(std::fabs(m.x) < kQueryLimit && std::fabs(m.y) < kQueryLimit)) {
        return 0;
    }
    if (m.x < root->minX || m.x > root->maxX || m.y < root->minY || m.y > root->maxY) {
        return 0;
    }
    const int64_t qx = RoundHalfAway(m.x);
    const int64_t qy = RoundHalfAway(m.y);
    const CQuadNode* leaf = FindLeaf(root, qx, qy);
    if (!leaf) {
        return 0;
    }
    for (const QuadLeafEntry& entry : leaf->leaf->entries) {
        const SurfaceRecord& surface = entry.surface->Record();
        for (int32_t t = 0; t < entry.triangleCount; ++t) {
            const uint32_t triangle = surface.Triangle(entry.Triangle(t));
            const Corner c0 = ReadCorner(surface, TriangleCorner(triangle, 0));
            const Corner c1 = ReadCorner(surface, TriangleCorner(triangle, 1));
            const Corner c2 = ReadCorner(surface, TriangleCorner(triangle, 2));
            // All three tests pass only for corners running counter-clockwise in x-y, or for a
            // triangle without area. The first match ends the search, so a point on a shared edge
            // goes to the earlier triangle.
            if (!InsideEdge(c0, c1, qx, qy) || !InsideEdge(c1, c2, qx, qy) || !InsideEdge(c2, c0, qx, qy)) {
                continue;
            }
            const Vector3 v0 = ToVector(c0), v1 = ToVector(c1), v2 = ToVector(c2);
            Vector3 e1, e2, cross;
            Vector3Subtract(e1, v0, v1);
            Vector3Subtract(e2, v1, v2);
            Vector3Cross(cross, e1, e2);
            // A point on the line of a flat triangle can pass the edge tests, and n.z is a divisor
            // below.
            if (cross.z == 0.0f) {
                continue;
            }
            Vector3 n;
            Vector3Normalize(n, cross);
            const float fx = static_cast<float>(qx), fy = static_cast<float>(qy);
            // Solves the triangle's plane for z. With v0 (0, 0, 10), n (0, 0.6, 0.8) and the point
            // (0, 4), z is 10 - 2.4 / 0.8 = 7.
            const float z = v0.z - ((fx - v0.x) * n.x + (fy - v0.y) * n.y) / n.z;
            ObjectTransformPoint(out.position, placement, Vector3{fx, fy, z});
            Matrix33MulVector(out.normal, placement.rotation, n);
            ObjectTransformPoint(out.corners[0], placement, v0);
            ObjectTransformPoint(out.corners[1], placement, v1);
            ObjectTransformPoint(out.corners[2], placement, v2);
            out.unit = {1.0f, 1.0f, 1.0f};
            out.entryId = entry.id;
            // The height belongs to the rounded point, but the caller gets back exactly the x and
            // y it asked for.
            out.position.x = x;
            out.position.y = y;
            return 1;
        }
    }
    return 0;
}
