#pragma once

#include "game/world/collision/GroundSurface.h"
#include "game/world/collision/QuadTreeCollD.h"
#include "graphics/collision/CollisionObject.h"

#include <array>

// A flat rectangle of ground at a height, made of two counter-clockwise triangles, as a ground quadtree
// descriptor with its surfaces (surface 0 walkable unless told otherwise). The descriptor's placement is
// the origin.
class FlatGround final : public I3DCollisionObject {
public:
    FlatGround(float x0, float y0, float x1, float y1, float z) : x0_(x0), y0_(y0), x1_(x1), y1_(y1), z_(z) {
        surfaces[0].walkable = 1;
        descriptor.Init(nullptr, this, surfaces);
    }

    ByteView GetBlockA() const override { return {}; }
    ByteView GetBlockB() const override { return {}; }
    int32_t QueryGround(GroundHit& out, float x, float y, const ObjectTransform& placement) const override {
        const float lx = x - placement.position.x;
        const float ly = y - placement.position.y;
        if (lx < x0_ || lx > x1_ || ly < y0_ || ly > y1_) {
            return 0;
        }
        const Vector3 a{x0_, y0_, z_};
        const Vector3 b{x1_, y0_, z_};
        const Vector3 c{x1_, y1_, z_};
        const Vector3 d{x0_, y1_, z_};
        // The diagonal from a to c: below it (a, b, c), above it (a, c, d).
        const bool lower = (lx - x0_) * (y1_ - y0_) >= (ly - y0_) * (x1_ - x0_);
        const Vector3 corners[3] = {a, lower ? b : c, lower ? c : d};
        out.position = {x, y, z_ + placement.position.z};
        out.normal = {0.0f, 0.0f, 1.0f};
        for (int i = 0; i < 3; ++i) {
            Vector3Add(out.corners[i], corners[i], placement.position);
        }
        out.unit = {1.0f, 1.0f, 1.0f};
        out.entryId = entryId;
        return 1;
    }

    int32_t entryId = 0;
    std::array<GroundSurface, 20> surfaces{};
    CQuadTreeCollD descriptor;

private:
    float x0_, y0_, x1_, y1_, z_;
};
