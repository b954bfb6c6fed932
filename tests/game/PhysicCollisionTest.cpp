/*
 * Checks the physics collision system frame by frame, and the two sweep functions on their own.
 * The fixture registers a clock, starts the system and lists grounds, obstacle boxes and bodies
 * with it; a test then sets wanted positions or moves an obstacle, runs a frame and reads the
 * body's position and state. The system works on pointers to the listed elements, so what a test
 * adds has to keep its address while it is listed. State carries over between frames, so several
 * tests run a first frame to find the support or surface that the second one uses.
 */
#include "FlatGround.h"
#include "PhysicBody.h"

#include "tests/support/StepTimer.h"

#include "core/component/ComponentTable.h"
#include "core/component/EngineReset.h"
#include "core/component/Ids.h"
#include "game/world/collision/AxisBoxCollD.h"
#include "game/world/collision/BoxCollD.h"
#include "game/world/collision/MovingBoxCollD.h"
#include "game/world/message/GameMessages.h"
#include "game/world/physics/BodyState.h"
#include "game/world/physics/BoxSweep.h"
#include "game/world/physics/PhysicCollDElement.h"
#include "game/world/physics/PhysicCollisionSystem.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

namespace {

// An obstacle box whose placement moves from current to next over a frame.
struct Obstacle {
    // Next starts equal to current, so a fresh obstacle carries nobody until a test changes next.
    // The descriptor is given addresses of this object's own members, which is why obstacles are
    // built in place and not copied.
    Obstacle(const Vector3& at, const BoundingBox& box) : extent(box), descriptor(&next, &current, &extent) {
        current.position = at;
        current.rotation.SetIdentity();
        next = current;
        surface.walkable = 1;
        descriptor.SetSurfaceRecord(&surface);
        element.descriptor = &descriptor;
    }
    // The frame is over: the next placement becomes the current one.
    void Settle() { current = next; }

    ObjectTransform current;
    ObjectTransform next;
    BoundingBox extent;
    GroundSurface surface{};
    CAnimatedBoxCollD descriptor;
    CPhysicCollDElement element;
};

class PhysicCollisionTest : public ::testing::Test {
protected:
    // Thirty ticks make a frame of 0.1 s, which the conveyor test relies on: a velocity of 30
    // moves a body by 3. Resetting before and after keeps one test's registrations out of the
    // next.
    PhysicCollisionTest() {
        ResetEngine();
        clock.SetFrameTicks(30);
        RegisterComponent(GameTimerId, &clock, 2);
        system.Receive(nullptr, SystemStartMessage, 0, 0);
    }
    ~PhysicCollisionTest() override { ResetEngine(); }

    PhysicBody& AddBody(const Vector3& at) {
        PhysicBody& body = bodies.emplace_back(at);
        system.Add(&body.element);
        return body;
    }
    // A ground and its element get the same index in their two containers, so a test can remove
    // ground i through groundElements[i].
    FlatGround& AddGround(float x0, float y0, float x1, float y1, float z) {
        FlatGround& ground = *grounds.emplace_back(std::make_unique<FlatGround>(x0, y0, x1, y1, z));
        CPhysicCollDElement& element = groundElements.emplace_back();
        element.descriptor = &ground.descriptor;
        system.Add(&element);
        return ground;
    }
    Obstacle& AddObstacle(const Vector3& at, const BoundingBox& box) {
        Obstacle& obstacle = obstacles.emplace_back(at, box);
        system.Add(&obstacle.element);
        return obstacle;
    }
    void Frame() { system.Receive(nullptr, ActorUpdateMessage, 0, 0); }

    StepTimer clock;
    // Declared ahead of the containers below: members are destroyed in reverse order, so elements
    // that are still listed go while the system exists.
    CPhysicCollisionSystem system;
    // Deques, because adding at the end leaves earlier entries at their addresses; the system's
    // pointers and the references returned by the Add functions depend on that.
    std::deque<std::unique_ptr<FlatGround>> grounds;
    std::deque<CPhysicCollDElement> groundElements;
    std::deque<Obstacle> obstacles;
    std::deque<PhysicBody> bodies;
};

void ExpectAt(const Vector3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
    EXPECT_NEAR(v.z, z, 1e-4f);
}

// Reaches 100 above its position, far over the step height of 10, so a body at height 0 is stopped
// and does not climb it.
const BoundingBox kWallBox{{0.0f, -50.0f, -100.0f}, {10.0f, 50.0f, 100.0f}};
// The top is at local z 0, so the position's z is directly the height a body stands at.
const BoundingBox kPlatformBox{{-20.0f, -20.0f, -10.0f}, {20.0f, 20.0f, 0.0f}};

TEST(BoxSweepTest, AxisIntervalCases) {
    struct Case {
        float aMin, aMax, bMin, bMax, speed;
        int32_t result;
        float entry, exit;
    };
    const Case cases[] = {
        {0, 10, 15, 20, 10, 1, 0.5f, 2.0f},            // gap 5 closed halfway; the far side is not passed
        {0, 10, 15, 20, 30, 1, 5.0f / 30, 20.0f / 30}, // passes through
        {0, 10, 15, 20, 5, 0, 2.0f, 2.0f},             // the gap equals the move: not closed
        {0, 10, 10, 20, 10, 1, 0.0f, 2.0f},            // touching and closing in: enters at 0
        {0, 10, 10, 20, 0, 0, -1.0f, -1.0f},           // touching, standing still: never meets ahead
        {0, 10, 15, 20, 0, 0, -1.0f, -1.0f},           // no motion, apart: they never meet
        {0, 10, 15, 20, -10, 0, -1.0f, -1.0f},         // moving away
        {20, 30, 0, 15, -10, 1, 0.5f, 2.0f},           // approaching from above
    };
    // Entry and exit go in as the range so far, -1 to 2, and come out narrowed. In the second row
    // the gap of 5 gives an entry of 5/30, and the far side, 20 away from aMin, an exit of 20/30.
    // In the last row the exit would be 30/10 = 3, so the 2 that went in stays.
    for (const Case& c : cases) {
        float entry = -1.0f;
        float exit = 2.0f;
        EXPECT_EQ(SweepAxisInterval(c.aMin, c.aMax, c.bMin, c.bMax, c.speed, entry, exit), c.result);
        EXPECT_FLOAT_EQ(entry, c.entry);
        EXPECT_FLOAT_EQ(exit, c.exit);
    }
}

TEST(BoxSweepTest, SquareAgainstRectangle) {
    BoxSweepHit hit{};
    // A 10-unit square moving 10 along x toward an axis-aligned rectangle 5 away.
    ASSERT_EQ(SweepBoxAgainstBox({0, 0}, 10, {10, 0}, {15, -5}, {10, 20}, {1, 0}, hit), 1);
    // The square's side at x 10 is 5 away from the rectangle's corner at x 15, and the move is 10.
    EXPECT_FLOAT_EQ(hit.entry, 0.5f);
    EXPECT_FLOAT_EQ(hit.normal.x, 1.0f);
    EXPECT_FLOAT_EQ(hit.normal.y, 0.0f);
    // Passing beside it.
    EXPECT_EQ(SweepBoxAgainstBox({0, 30}, 10, {10, 0}, {15, -5}, {10, 20}, {1, 0}, hit), 0);
    // Already overlapping on every axis: entry -1 and a defined (zero) normal.
    hit.normal = {7.0f, 7.0f};
    ASSERT_EQ(SweepBoxAgainstBox({0, 0}, 10, {1, 0}, {5, 5}, {10, 10}, {1, 0}, hit), 1);
    EXPECT_FLOAT_EQ(hit.entry, -1.0f);
    // The normal was filled with sevens beforehand, so zeros show that the sweep wrote it and did
    // not leave the old value.
    EXPECT_FLOAT_EQ(hit.normal.x, 0.0f);
    EXPECT_FLOAT_EQ(hit.normal.y, 0.0f);
    // A rectangle turned by a quarter turn (u = (0, 1), so v = (-1, 0)) covering x in [20, 40]: the x and
    // the v axis both close at 0.5, and the normal is the last one's.
    ASSERT_EQ(SweepBoxAgainstBox({-10, 0}, 10, {20, 0}, {30, -5}, {20, 20}, {0, 1}, hit), 1);
    // From its corner at x 30 the rectangle runs 20 along v, so its near side is at x 10. That is
    // 10 away from the square's side at x 0, half of the move of 20.
    EXPECT_FLOAT_EQ(hit.entry, 0.5f);
    EXPECT_FLOAT_EQ(hit.normal.x, -1.0f);
    EXPECT_FLOAT_EQ(hit.normal.y, 0.0f);
}

TEST_F(PhysicCollisionTest, StandingStillOnFlatGroundStaysAtGroundHeight) {
    AddGround(-100, -100, 100, 100, 0);
    PhysicBody& body = AddBody({0, 0, 0});
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    // One position message per frame, even though the body does not move.
    EXPECT_EQ(body.positions, 3);
    ExpectAt(body.current, 0, 0, 0);
    EXPECT_FLOAT_EQ(body.state.groundZ, 0.0f);
    EXPECT_FLOAT_EQ(body.state.ceilingZ, kNoCeiling);
    EXPECT_EQ(body.state.surface, &grounds[0]->surfaces[0]);
    EXPECT_EQ(body.state.support, nullptr);
}

TEST_F(PhysicCollisionTest, HighAboveTheGroundIsAirborne) {
    AddGround(-100, -100, 100, 100, 0);
    PhysicBody& body = AddBody({0, 0, 50});
    Frame();
    // Its wanted height (the probe is not applied to an airborne body).
    ExpectAt(body.current, 0, 0, 50);
    EXPECT_EQ(body.state.support, nullptr);
    // 30 units up with the probe is the limit: ground + 10 < target.
    body.wanted = {0, 0, 30};
    Frame();
    // Exactly at the limit the body still counts as grounded, so it is set down at 0 in one frame
    // and does not stay at 30.
    ExpectAt(body.current, 0, 0, 0);
}

TEST_F(PhysicCollisionTest, StoppedGameClockChangesNothing) {
    AddGround(-100, -100, 100, 100, 0);
    PhysicBody& body = AddBody({0, 0, 50});
    clock.ticks = 0;
    Frame();
    // With no time passed the body is not even sent its unchanged position.
    EXPECT_EQ(body.positions, 0);
}

TEST_F(PhysicCollisionTest, BodyOnAMovingTurningPlatformIsCarried) {
    AddGround(-200, -200, 200, 200, 0);
    Obstacle& platform = AddObstacle({0, 0, 30}, kPlatformBox);
    PhysicBody& body = AddBody({3, 0, 30});
    Frame();
    ExpectAt(body.current, 3, 0, 30);
    EXPECT_EQ(body.state.support, &platform.descriptor);
    EXPECT_EQ(body.state.surface, &platform.surface);
    EXPECT_TRUE(body.yawChanges.empty());

    // The platform moves by (10, 5, 2) and turns by a quarter turn.
    platform.next.position = {10, 5, 32};
    platform.next.rotation.SetRotationYXZ(0.0f, 0.0f, 0.25f);
    Frame();
    // The body stood at (3, 0) on the platform. The quarter turn takes that to (0, 3), and the
    // platform's new position (10, 5, 32) makes it (10, 8, 32).
    ExpectAt(body.current, 10, 8, 32);
    EXPECT_FLOAT_EQ(body.state.localX, 3.0f);
    EXPECT_FLOAT_EQ(body.state.localY, 0.0f);
    ASSERT_EQ(body.yawChanges.size(), 1u);
    // The change is the current yaw minus the next one, in turns: 0 - 0.25.
    EXPECT_NEAR(body.yawChanges[0], -0.25f, 1e-5f);
    EXPECT_EQ(body.state.support, &platform.descriptor);

    // A turn across yaw 0 is not wrapped.
    platform.Settle();
    // Settled, the platform has the same position in both placements, so the frame below differs
    // in rotation alone.
    platform.current.rotation.SetRotationYXZ(0.0f, 0.0f, 0.95f);
    platform.next.rotation.SetRotationYXZ(0.0f, 0.0f, 0.05f);
    Frame();
    ASSERT_EQ(body.yawChanges.size(), 2u);
    // 0.95 - 0.05 = 0.9; wrapped to the shorter way it would be -0.1.
    EXPECT_NEAR(body.yawChanges[1], 0.9f, 1e-4f);
}

TEST_F(PhysicCollisionTest, BodyIsCarriedByAMovingBoxUntilItsNextSnapshot) {
    AddGround(-200, -200, 200, 200, 0);
    ObjectTransform placement{{0, 0, 30}, {{1, 0, 0, 0, 1, 0, 0, 0, 1}}};
    CBoxCollD source(&placement, &kPlatformBox);
    // Built while the source is at (0, 0, 30), which is the first placement it holds. The element
    // is declared after it and so is destroyed before it.
    CMovingBoxCollD moving(&source);
    CPhysicCollDElement element;
    element.descriptor = &moving;
    system.Add(&element);
    PhysicBody& body = AddBody({3, 0, 30});
    Frame();
    ASSERT_EQ(body.state.support, &moving);
    // The source moves; the moving box still holds the placement of its last snapshot.
    placement.position = {10, -4, 30};
    Frame();
    ExpectAt(body.current, 13, -4, 30);
    // The new snapshot matches the source again, so the next frame has no difference to carry the
    // body by.
    moving.Update();
    Frame();
    ExpectAt(body.current, 13, -4, 30);
}

TEST_F(PhysicCollisionTest, RemovedSupportCarriesNothing) {
    AddGround(-200, -200, 200, 200, 0);
    Obstacle& platform = AddObstacle({0, 0, 30}, kPlatformBox);
    PhysicBody& body = AddBody({0, 0, 30});
    Frame();
    ASSERT_EQ(body.state.support, &platform.descriptor);
    system.Remove(&platform.element);
    // Removing an element also clears the support of the body standing on it, so no later frame
    // follows a pointer to it.
    EXPECT_EQ(body.state.support, nullptr);
    Frame();
    EXPECT_TRUE(body.yawChanges.empty());
    // Height 30 is still within reach of the ground, as in the airborne test, so the body drops to
    // 0 in one frame.
    ExpectAt(body.current, 0, 0, 0);
}

TEST_F(PhysicCollisionTest, ConveyorDriftsOnlyABodyAtItsGroundHeight) {
    FlatGround& ground = AddGround(-100, -100, 100, 100, 0);
    ground.surfaces[0].conveyorVelocity = {30, 0, 0};
    PhysicBody& onGround = AddBody({0, 0, 0});
    PhysicBody& above = AddBody({0, 50, 1});
    Frame();
    // The other body floats one unit above the ground it found.
    above.current.z = 1.0f;
    above.wanted.z = 1.0f;
    Frame();
    // The first frame finds the surface; the second drifts by 30 x 0.1.
    ExpectAt(onGround.current, 3, 0, 0);
    // Its height of 1 is not the ground height of 0, so it gets no drift, though the same frame
    // sets it down at 0.
    ExpectAt(above.current, 0, 50, 0);
}

TEST_F(PhysicCollisionTest, WallStopsTheBodyAndTheRestOfTheMoveSlides) {
    AddGround(-100, -100, 100, 100, 0);
    Obstacle& oriented = AddObstacle({10, 0, 0}, kWallBox);
    const Vector3 at{10, 0, 0};
    CAxisBoxCollD axis(&at, &kWallBox);
    CPhysicCollDElement axisElement;
    axisElement.descriptor = &axis;
    system.Add(&axisElement);
    PhysicBody& body = AddBody({0, 0, 0});
    // 10 units along x: the body's side (x 5) meets the wall (x 10) halfway; 10 along y slides on. The
    // oriented wall alone, then the axis-aligned one alone, then neither (a disabled one is ignored).
    const struct {
        int32_t orientedEnabled;
        int32_t axisEnabled;
        float x;
    } cases[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 10}};
    for (const auto& c : cases) {
        oriented.descriptor.SetEnabled(c.orientedEnabled);
        axis.SetEnabled(c.axisEnabled);
        // The frame overwrites both positions, so every case has to start from the origin again.
        body.current = {0, 0, 0};
        body.wanted = {10, 10, 0};
        Frame();
        // The blocked x move is dropped whole: x ends at 0 and not at the 5 where the sides touch,
        // while y keeps its full 10.
        ExpectAt(body.current, c.x, 10, 0);
    }
}

TEST_F(PhysicCollisionTest, BodyInACornerStopsAtBothWalls) {
    AddGround(-100, -100, 100, 100, 0);
    AddObstacle({10, 0, 0}, {{0, -50, -100}, {10, 50, 100}});
    AddObstacle({0, 10, 0}, {{-50, 0, -100}, {50, 10, 100}});
    PhysicBody& body = AddBody({0, 0, 0});
    // Both walls are met at 0.25; the first stops the body, whose slide then starts touching the second.
    body.wanted = {20, 20, 0};
    Frame();
    // The slide along y ends at 5, where the body's side at y 10 touches the second wall.
    ExpectAt(body.current, 0, 5, 0);
}

TEST_F(PhysicCollisionTest, LowObstacleIsSteppedOntoAndHighOneOverheadIsACeiling) {
    AddGround(-100, -100, 100, 100, 0);
    AddObstacle({10, 0, 0}, {{0, -50, 0}, {10, 50, 8}});
    AddObstacle({0, 0, 60}, {{-30, -30, 0}, {30, 30, 10}});
    PhysicBody& body = AddBody({0, 0, 0});
    body.wanted = {10, 0, 0};
    Frame();
    // At x 10 the body spans 5 to 15 and overlaps the box that starts at x 10. The top at 8 is
    // within the step height of 10, so the body is lifted onto it.
    ExpectAt(body.current, 10, 0, 8);
    // The underside at 60 clears the head, which is at 8 + 40 = 48.
    EXPECT_FLOAT_EQ(body.state.ceilingZ, 60.0f);
    EXPECT_EQ(body.state.support, &obstacles[0].descriptor);
}

TEST_F(PhysicCollisionTest, BodyOutsideAllGroundKeepsItsLastGround) {
    AddGround(-100, -100, 100, 100, 0);
    PhysicBody& body = AddBody({500, 500, 7});
    body.state.groundZ = 7.0f;
    Frame();
    // A ground is listed but does not cover the point, so the height of 7 in the body's state is
    // kept.
    ExpectAt(body.current, 500, 500, 7);
    EXPECT_EQ(body.state.surface, nullptr);
}

TEST_F(PhysicCollisionTest, WithoutGroundABodyKeepsXYAtHeightZero) {
    PhysicBody& body = AddBody({20, 30, 5});
    Frame();
    // The body's state starts with a ground height of 5, yet with no ground listed the result is
    // 0, unlike in the test above.
    ExpectAt(body.current, 20, 30, 0);
}

TEST_F(PhysicCollisionTest, GroundSetTakesFiveAndRemovesInAnyOrder) {
    const float point[2] = {0.0f, 0.0f};
    GroundContact contact;
    EXPECT_EQ(system.QueryGround(contact, point), 0);
    for (int i = 0; i < 6; ++i) {
        AddGround(-10, -10, 10, 10, static_cast<float>(i));
    }
    EXPECT_EQ(system.GetGround().GetCount(), 5);
    ASSERT_EQ(system.QueryGround(contact, point), 1);
    // Five grounds contain the point; the answer is the one added first, here also the lowest.
    EXPECT_EQ(contact.quadTree, &grounds[0]->descriptor);
    const float outside[2] = {50.0f, 0.0f};
    EXPECT_EQ(system.QueryGround(contact, outside), 0);

    // The sixth ground found no place in the set, so removing it must leave the other five alone.
    system.Remove(&groundElements[5]);
    EXPECT_EQ(system.GetGround().GetCount(), 5);
    for (int i = 4; i >= 0; --i) {
        system.Remove(&groundElements[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(system.GetGround().GetCount(), 0);
}

TEST_F(PhysicCollisionTest, ElementsLeaveByRemoveOrDestruction) {
    AddGround(-100, -100, 100, 100, 0);
    PhysicBody& body = AddBody({0, 0, 0});
    system.SetElementFlag(&body.element, 7);
    EXPECT_EQ(body.element.flag, 7);
    system.Remove(&body.element);
    system.Remove(&body.element);
    system.SetElementFlag(&body.element, 9);
    // The second removal has no effect, and a flag set on an element that is no longer listed is
    // ignored.
    EXPECT_EQ(body.element.flag, 7);
    Frame();
    EXPECT_EQ(body.positions, 0);
    {
        PhysicBody temporary({0, 0, 0});
        // Not removed by hand: the element takes itself off the list when it is destroyed, and the
        // frame below would otherwise reach a dead body.
        system.Add(&temporary.element);
    }
    Frame();
}

TEST_F(PhysicCollisionTest, BodyRemovedFromInsideItsMessagesEndsCleanly) {
    AddGround(-100, -100, 100, 100, 0);
    PhysicBody& first = AddBody({0, 0, 0});
    PhysicBody& second = AddBody({10, 0, 0});
    class Remover final : public IRVClient {
    public:
        Remover(CPhysicCollisionSystem& system, CPhysicCollDElement& gone) : system_(system), gone_(gone) {}
        int32_t QueryInterface(uint32_t, void** out) override { return AnswerInterface(out, nullptr); }
        uintptr_t Receive(IRVUnknown*, uint32_t message, uintptr_t, uintptr_t) override {
            if (message == BodyPositionMessage) {
                // Runs while the system is still going through its bodies, so the list changes in
                // the middle of the pass.
                system_.Remove(&gone_);
            }
            return 0;
        }

    private:
        CPhysicCollisionSystem& system_;
        CPhysicCollDElement& gone_;
    } remover(system, second.element);
    // The first body's position message now goes to the remover, which takes the second body out
    // before its turn. The second therefore gets no message in this frame.
    first.element.owner = &remover;
    Frame();
    EXPECT_EQ(second.positions, 0);
}

} // namespace
