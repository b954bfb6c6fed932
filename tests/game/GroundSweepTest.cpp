/*
 * Checks how a body's box moves over flat grounds held in a GroundQuadTreeSet. Tests lay out
 * rectangles through AddGround, then sweep a Body, walk a single point with WalkToEdge or query a
 * footprint. A sweep yields a fraction of the move, a normal and a contact; the Sweep helper
 * resets the last two first, so nothing carries over from an earlier call. The final test
 * exercises the triangle exit step by itself.
 */
#include "game/world/collision/AxisBoxCollD.h"
#include "game/world/ground/GroundQuadTreeSet.h"
#include "game/world/physics/BodyState.h"
#include "platform/TraceSink.h"
#include "tests/game/FlatGround.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace {

// A body: an axis box of half size s at a position, with its body state.
class Body final : public CAxisBoxCollD {
public:
    // The box reaches from z 0 to 10, so the position is the middle of the bottom face and its z
    // is the height of the feet.
    Body(float x, float y, float z, float s) : position_{x, y, z}, box_{{-s, -s, 0.0f}, {s, s, 10.0f}} {
        // The descriptor is given pointers to this object's own members, so a Body must stay where
        // it was built.
        Set(&position_, &box_);
        state_.stepHeight = 2.0f;
    }
    int32_t IsBody() const override { return 1; }
    BodyState* GetBodyState() const override { return &state_; }
    const Vector3& Position() const { return position_; }

private:
    Vector3 position_;
    BoundingBox box_;
    // Mutable because the const GetBodyState hands out a writable pointer.
    mutable BodyState state_;
};

class GroundSweepTest : public ::testing::Test {
protected:
    FlatGround& AddGround(float x0, float y0, float x1, float y1, float z, bool walkable = true) {
        FlatGround& ground = grounds.emplace_back(x0, y0, x1, y1, z);
        ground.surfaces[0].walkable = walkable ? 1 : 0;
        // The set refers to the descriptor by address. A sixth ground in one test would fail here.
        EXPECT_TRUE(set.Add(&ground.descriptor));
        return ground;
    }
    float Sweep(const Body& body, float dx, float dy) {
        const Vector3 move{dx, dy, 0.0f};
        // 9 is no possible component of a unit normal, so a 9 read afterwards shows that the sweep
        // left the normal unwritten.
        normal = {9.0f, 9.0f, 9.0f};
        contact = GroundContact{};
        return set.SweepGroundQuadTree(body, body.Position(), move, normal, contact);
    }

    // A deque keeps its elements in place as it grows, so descriptor addresses already in the set
    // stay valid.
    std::deque<FlatGround> grounds;
    GroundQuadTreeSet set;
    Vector3 normal{};
    GroundContact contact;
};

TEST_F(GroundSweepTest, TheSetHoldsFiveQuadTreesAndRefusesASixth) {
    for (int i = 0; i < GroundQuadTreeSet::kCapacity; ++i) {
        AddGround(100.0f * static_cast<float>(i), 0.0f, 100.0f * static_cast<float>(i) + 100.0f, 100.0f,
                  0.0f);
    }
    FlatGround sixth(0.0f, 0.0f, 1.0f, 1.0f, 0.0f);
    EXPECT_FALSE(set.Add(&sixth.descriptor));
    EXPECT_EQ(set.GetCount(), 5);
    // Removing a descriptor that was refused changes nothing.
    set.Remove(&sixth.descriptor);
    EXPECT_EQ(set.GetCount(), 5);
    set.Remove(&grounds[0].descriptor);
    EXPECT_EQ(set.GetQuadTree(0), &grounds[4].descriptor) << "the last row takes the removed one's place";
    for (int i = 4; i >= 1; --i) {
        set.Remove(&grounds[static_cast<size_t>(i)].descriptor);
    }
    EXPECT_EQ(set.GetCount(), 0);
}

// At x 48 with half size 5 the corners lie at 43 and 53, on both sides of the seam at 50, so the
// height 4 wins. At x 97 one corner lies at 102, past the ground's end at 100, and the query
// leaves the contact untouched.
TEST_F(GroundSweepTest, FootprintNeedsGroundUnderEveryCornerAndKeepsTheHighest) {
    AddGround(0.0f, 0.0f, 50.0f, 100.0f, 0.0f);
    AddGround(50.0f, 0.0f, 100.0f, 100.0f, 4.0f);
    GroundContact out;
    ASSERT_EQ(set.QueryFootprint(out, {48.0f, 50.0f, 0.0f}, 5.0f), 1);
    EXPECT_EQ(out.hit.position.z, 4.0f);
    EXPECT_EQ(out.quadTree, &grounds[1].descriptor);
    out.quadTree = nullptr;
    EXPECT_EQ(set.QueryFootprint(out, {97.0f, 50.0f, 0.0f}, 5.0f), 0) << "one corner hangs over the hole";
    EXPECT_EQ(out.quadTree, nullptr);
}

TEST_F(GroundSweepTest, SweepsOverFlatGroundAndAgainstItsEdges) {
    AddGround(0.0f, 0.0f, 100.0f, 100.0f, 0.0f);
    AddGround(100.0f, 0.0f, 200.0f, 100.0f, 0.0f, false);
    // In the second case the leading corners start at x 55 and meet the edge at 100 after 45 of 60
    // units, which gives 0.75. A normalX of 9 means not written.
    const struct {
        const char* name;
        float x, dx;
        float fraction;
        float normalX;
        float contactX;
    } cases[] = {
        {"onto walkable ground: free, the normal not written", 50.0f, 20.0f, 1.0f, 9.0f, 70.0f},
        {"into the unwalkable part: stopped where the first corner meets the edge", 50.0f, 60.0f, 0.75f,
         -1.0f, 90.0f},
    };
    for (const auto& c : cases) {
        Body body(c.x, 50.0f, 0.0f, 5.0f);
        EXPECT_FLOAT_EQ(Sweep(body, c.dx, 0.0f), c.fraction) << c.name;
        EXPECT_FLOAT_EQ(normal.x, c.normalX) << c.name;
        EXPECT_EQ(contact.quadTree, &grounds[0].descriptor) << c.name;
        EXPECT_FLOAT_EQ(contact.hit.position.x, c.contactX + 5.0f)
            << c.name << ": the highest corner, the first";
    }
}

// From z 0 the body reaches up to 2, below the ground at 3, so the seam acts as an edge. From z
// 1.5 it reaches 3.5 and passes.
TEST_F(GroundSweepTest, GroundAboveTheBodysReachIsNotWalkable) {
    AddGround(0.0f, 0.0f, 100.0f, 100.0f, 0.0f);
    AddGround(100.0f, 0.0f, 200.0f, 100.0f, 3.0f);
    Body body(50.0f, 50.0f, 0.0f, 5.0f);
    EXPECT_FLOAT_EQ(Sweep(body, 60.0f, 0.0f), 0.75f) << "the step height is 2";
    Body higher(50.0f, 50.0f, 1.5f, 5.0f);
    EXPECT_FLOAT_EQ(Sweep(higher, 60.0f, 0.0f), 1.0f);
}

// A corridor 10 wide along x of four flat pieces (eight triangles), with a hole beyond.
class CorridorTest : public GroundSweepTest {
protected:
    CorridorTest() {
        for (int i = 0; i < 4; ++i) {
            AddGround(20.0f * static_cast<float>(i), 45.0f, 20.0f * static_cast<float>(i) + 20.0f, 55.0f,
                      0.0f);
        }
    }
};

// From x 9 the corridor's end at 80 is only 71 of the 100 units away, yet the walk gives up after
// its triangle bound and reports the whole move as free. From x 49 the end comes within the bound.
TEST_F(CorridorTest, AWalkOverFiveWalkableTrianglesIsFreeWhateverLiesBeyond) {
    Body body(5.0f, 50.0f, 0.0f, 4.0f);
    Vector2 n{0.0f, 0.0f};
    platform::TraceCapture traces;
    EXPECT_EQ(set.WalkToEdge(body, {9.0f, 54.0f, 0.0f}, {100.0f, 0.0f, 0.0f}, n), 1.0f);
    EXPECT_NE(traces.Text().find("walk bound reached"), std::string::npos);
    EXPECT_LT(set.WalkToEdge(body, {49.0f, 54.0f, 0.0f}, {100.0f, 0.0f, 0.0f}, n), 1.0f)
        << "from further on the walk reaches the hole";
}

// The move would end at x 105, past the corridor's end at 80, so the result is fraction 0 with the
// normal unwritten.
TEST_F(CorridorTest, WithNoSlideOnWalkableGroundTheBodyStays) {
    Body body(5.0f, 50.0f, 0.0f, 4.0f);
    EXPECT_EQ(Sweep(body, 100.0f, 0.0f), 0.0f);
    EXPECT_EQ(contact.quadTree, &grounds[0].descriptor) << "the ground under the body's own position";
    EXPECT_EQ(normal.x, 9.0f);
}

TEST_F(GroundSweepTest, ABodyOutsideAllGroundGetsNoContact) {
    AddGround(0.0f, 0.0f, 100.0f, 100.0f, 0.0f);
    Body body(500.0f, 50.0f, 0.0f, 5.0f);
    contact.quadTree = &grounds[0].descriptor;
    EXPECT_EQ(Sweep(body, 10.0f, 0.0f), 0.0f);
    EXPECT_EQ(contact.quadTree, nullptr);
}

// The result is a multiple of the move's length. With the substitute move of length 1 it equals
// the distance from x 95 to the edge at 100, so it can exceed 1.
TEST_F(GroundSweepTest, AZeroMoveWalksAlongX) {
    AddGround(0.0f, 0.0f, 100.0f, 100.0f, 0.0f);
    AddGround(100.0f, 0.0f, 200.0f, 100.0f, 0.0f, false);
    Body body(90.0f, 50.0f, 0.0f, 5.0f);
    Vector2 n{0.0f, 0.0f};
    const Vector3 still{0.0f, 0.0f, 0.0f};
    EXPECT_FLOAT_EQ(set.WalkToEdge(body, {95.0f, 50.0f, 0.0f}, still, n), 5.0f)
        << "the move counts as (1, 0)";
    EXPECT_FLOAT_EQ(n.x, -1.0f);
}

// Edge i runs from corner i to the next one. The first ray crosses the slanted edge at (8, 2), but
// the expected exit point is (5, 5) on that edge pushed 2 units outward, about (6.414, 6.414). The
// second ray leaves through edge 0 and ends 2 units below it.
TEST(TriangleExitEdgeTest, FindsTheEdgeTheRayLeavesThrough) {
    const Vector3 corners[3] = {{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, {0.0f, 10.0f, 0.0f}};
    int32_t edge = -1;
    Vector3 exitPoint{};
    ASSERT_EQ(TriangleExitEdge(corners, {2.0f, 2.0f, 0.0f}, {1.0f, 0.0f}, edge, exitPoint), 1);
    EXPECT_EQ(edge, 1);
    EXPECT_NEAR(exitPoint.x, 5.0f + 2.0f / std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(exitPoint.y, 5.0f + 2.0f / std::sqrt(2.0f), 1e-5f);
    ASSERT_EQ(TriangleExitEdge(corners, {2.0f, 2.0f, 0.0f}, {0.0f, -1.0f}, edge, exitPoint), 1);
    EXPECT_EQ(edge, 0);
    EXPECT_NEAR(exitPoint.y, -2.0f, 1e-5f);
}

} // namespace
