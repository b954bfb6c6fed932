/*
 * Runs the movement and aiming behaviours one frame at a time and checks headings, positions,
 * raised events and state changes against values worked out by hand. Each test builds a behaviour
 * from an archive record, places actor and target, enters the state, and then advances it either
 * through the actor's Frame or by calling the state's Update directly. Headings are in turns
 * throughout, so a full circle is 1. Actor, target and event list belong to the shared stage,
 * which is why loops over cases put them back before each entry.
 */
#include "tests/game/BehaviourStage.h"
#include "tests/game/TestCharacter.h"

#include "foundation/math/Matrix33.h"
#include "game/front/state/GameStateHandler.h"
#include "game/world/behaviour/AimBehavior.h"
#include "game/world/behaviour/AnimPlayBehavior.h"
#include "game/world/behaviour/FleeBehavior.h"
#include "game/world/behaviour/PlayAnimThenMoveBehavior.h"
#include "game/world/behaviour/ShootBehavior.h"
#include "game/world/behaviour/SplinePlayBehavior.h"
#include "game/world/behaviour/TrackingBehavior.h"
#include "tools/archive/BehaviourRecords.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using archive::Reference;

constexpr float kPi = 3.14159265f;

// Distance between two headings on the circle.
float HeadingGap(float a, float b) {
    // The fraction of the difference drops whole turns, and the smaller of it and its complement
    // is the short way round. Headings 0.99 and 0.01 differ by 0.98, which gives 0.02; -0.03 and
    // 0.97 differ by a whole turn, which gives 0.
    const float d = std::fabs(a - b);
    return std::fmin(d - std::floor(d), 1.0f - (d - std::floor(d)));
}

class BehaviourMotionTest : public BehaviourStage {
protected:
    // Faces the actor along the heading (in turns, 0 = +x).
    void Face(float heading) { actor.transform.rotation.SetAxisAngle(0.0f, 0.0f, 1.0f, heading + 0.25f); }
    // Takes off the quarter turn that Face adds. The result can lie outside 0 to 1, so it has to
    // be compared through HeadingGap and not directly.
    float ActorHeadingNow() const {
        return Matrix33AngleZ(const_cast<BehaviourActor&>(actor).transform.rotation) - 0.25f;
    }
    CFollowBehavior* Follower(const archive::TrackingFields& tracking, float speed,
                              archive::Behaviour base = {}) {
        // All three stored speeds are equal, so the expected distance does not depend on which of
        // them the behaviour uses.
        return Add<CFollowBehavior>(archive::FollowBehaviourRecord(base, tracking, {speed, speed, speed}),
                                    GameClassId::FollowBehavior);
    }
    CAnimPlayBehavior* Idle() {
        return Add<CAnimPlayBehavior>(archive::AnimPlayBehaviourRecord({}), GameClassId::AnimPlayBehavior);
    }
};

// The rates are in turns per second, the first at no heading error and the second at an error of
// half a turn; values between are interpolated. The speed at half a turn is blended with the
// behaviour's own speed in the same way.
archive::TrackingFields Steering(float zeroErrorRate, float halfTurnRate, float halfTurnSpeed) {
    archive::TrackingFields tracking;
    tracking.target = kTarget;
    tracking.anchor = kAnchor;
    tracking.zeroErrorRate = zeroErrorRate;
    tracking.halfTurnRate = halfTurnRate;
    tracking.halfTurnSpeed = halfTurnSpeed;
    return tracking;
}

TEST_F(BehaviourMotionTest, AFollowerTurnsByItsErrorAndSlowsWhileItTurns) {
    // Rates 0.1 at no error and 0.5 at half a turn; speed 100, 20 at half a turn; frames of 0.1 s.
    struct Case {
        Vector3 target;
        float heading;
        float moved;
    };
    // A target at a right angle is an error of 0.25, halfway to half a turn. The rate is then 0.1
    // + 0.5 * 0.4 = 0.3, which turns 0.03 in 0.1 s, and the speed is 100 - 0.5 * 80 = 60, which
    // moves 6. Behind the actor, the full values 0.5 and 20 give 0.05 and 2. The last row turns
    // the other way and wraps to 0.97.
    for (const Case c : {Case{{1000, 0, 0}, 0.0f, 10.0f}, Case{{0, 1000, 0}, 0.03f, 6.0f},
                         Case{{-1000, 0, 0}, 0.05f, 2.0f}, Case{{0, -1000, 0}, 0.97f, 6.0f}}) {
        CFollowBehavior* follow = Follower(Steering(0.1f, 0.5f, 20.0f), 100.0f);
        actor.Position() = {0, 0, 0};
        Face(0.0f);
        target.transform.position = c.target;
        actor.Enter(follow);
        actor.Frame(0.1f);
        EXPECT_NEAR(follow->GetHeading(), c.heading, 1e-5f) << c.heading;
        EXPECT_LT(HeadingGap(ActorHeadingNow(), c.heading), 1e-5f) << c.heading;
        const Vector3& p = actor.Position();
        EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), c.moved, 1e-3f) << c.heading;
        EXPECT_LT(HeadingGap(std::atan2(p.y, p.x) / (2.0f * kPi), c.heading), 1e-4f)
            << "moved along the new heading";
    }
    // Equal rates: the turn does not depend on the error.
    for (const float targetHeading : {0.1f, 0.25f, 0.4f}) {
        CFollowBehavior* follow = Follower(Steering(0.2f, 0.2f, 100.0f), 100.0f);
        actor.Position() = {0, 0, 0};
        Face(0.0f);
        const float angle = targetHeading * 2.0f * kPi;
        target.transform.position = {1000.0f * std::cos(angle), 1000.0f * std::sin(angle), 0.0f};
        actor.Enter(follow);
        actor.Frame(0.1f);
        // 0.2 turns per second for 0.1 s is 0.02 at each of the three errors.
        EXPECT_NEAR(follow->GetHeading(), 0.02f, 1e-5f) << targetHeading;
    }
}

TEST_F(BehaviourMotionTest, AFollowerOnItsGoalNeitherTurnsNorMoves) {
    CFollowBehavior* follow = Follower(Steering(0.5f, 0.5f, 100.0f), 100.0f);
    actor.Position() = {30, 40, 5};
    // Same x and y as the actor but another height: the goal counts as reached because height is
    // left out, and there is no direction to steer by.
    target.transform.position = {30, 40, 90};
    Face(0.3f);
    const Matrix33 rotation = actor.transform.rotation;
    actor.Enter(follow);
    actor.Frame(0.1f);
    EXPECT_EQ(Vector3Equal(actor.Position(), {30, 40, 5}), 1);
    // Compared exactly, since the matrix must be left alone and not rebuilt from an equal angle.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(actor.transform.rotation.m[i], rotation.m[i]) << i;
    }
}

TEST_F(BehaviourMotionTest, TheAnchorBoxHoldsTheActorAndReportsEachFrameItPushes) {
    struct Case {
        Reference anchor;
        float heading; // toward the target, far away
        Vector3 start;
        Vector3 held; // where each frame leaves it
    };
    // Each frame moves 10 units. From x = 45 the actor would get to 55 and is put back to 50, and
    // the next frame pushes it from 60 to 50 again. On the diagonal about 7 units are added on
    // both axes, so both are clamped, yet the frame still raises a single event.
    for (const Case c :
         {Case{kAnchor, 0.0f, {45, 0, 0}, {50, 0, 0}}, Case{kTurnedAnchor, 0.25f, {0, 8, 0}, {0, 10, 0}},
          Case{kAnchor, 0.125f, {49, 49, 0}, {50, 50, 0}}}) {
        archive::TrackingFields tracking = Steering(1.0f, 1.0f, 100.0f);
        tracking.anchor = c.anchor;
        // The turned anchor's x axis is world y: its box holds world y in [-10, 10].
        tracking.anchorBox = c.anchor.index == kAnchor.index ? std::array<float, 6>{-50, -50, 0, 50, 50, 0}
                                                             : std::array<float, 6>{-10, -50, 0, 10, 50, 0};
        // The state goes on in itself when it leaves the box.
        archive::Behaviour base;
        // Upcoming() names the object that the next Add will create, here the follower itself, so
        // it must be called before the follower is added.
        base.transitions = {{0x400, Upcoming(), 0}};
        CFollowBehavior* follow = Follower(tracking, 100.0f, base);
        actor.raised.clear();
        actor.Position() = c.start;
        Face(c.heading);
        const float angle = c.heading * 2.0f * kPi;
        target.transform.position = {10000.0f * std::cos(angle), 10000.0f * std::sin(angle), 0.0f};
        actor.Enter(follow);
        for (int frame = 1; frame <= 3; ++frame) {
            actor.Frame(0.1f);
            EXPECT_NEAR(actor.Position().x, c.held.x, 1e-3f) << frame;
            EXPECT_NEAR(actor.Position().y, c.held.y, 1e-3f) << frame;
            EXPECT_EQ(actor.raised, std::vector<uint32_t>(static_cast<size_t>(frame), 0x400u)) << frame;
        }
    }
}

TEST_F(BehaviourMotionTest, FarAndNearAreRaisedOnlyWhenTheStateListensAndATakenOneEndsTheUpdate) {
    struct Case {
        const char* name;
        std::vector<uint32_t> listens;
        float distance; // far 500, near 10
        std::vector<uint32_t> raised;
        bool moved;
    };
    const Case cases[] = {
        {"far, listening", {0x800, 0x1000}, 1000.0f, {0x800}, false},
        {"far, not listening", {0x1000}, 1000.0f, {}, true},
        {"near, listening", {0x800, 0x1000}, 5.0f, {0x1000}, false},
        {"near, not listening", {0x800}, 5.0f, {}, true},
        {"between", {0x800, 0x1000}, 100.0f, {}, true},
    };
    for (const Case& c : cases) {
        archive::TrackingFields tracking = Steering(1.0f, 1.0f, 10.0f);
        tracking.farDistance = 500.0f;
        tracking.nearDistance = 10.0f;
        archive::Behaviour base;
        // Index 1 past the next object: the follower is added first and the idle state second, so
        // this reference reaches the idle state. Swapping the two Add calls below would make the
        // follower its own successor.
        const Reference other = Upcoming(1);
        for (const uint32_t event : c.listens) {
            base.transitions.push_back({event, other, 0});
        }
        CFollowBehavior* follow = Follower(tracking, 10.0f, base);
        CAnimPlayBehavior* idle = Idle();
        actor.raised.clear();
        actor.Position() = {0, 0, 0};
        Face(0.0f);
        target.transform.position = {c.distance, 0, 0};
        actor.Enter(follow);
        actor.Frame(0.1f);
        EXPECT_EQ(actor.raised, c.raised) << c.name;
        // A raised event has already switched the state when Frame returns; without one the
        // follower is still current.
        EXPECT_EQ(actor.state, c.raised.empty() ? static_cast<IRVStateActorBehavior*>(follow) : idle)
            << c.name;
        // The target lies straight ahead, so an update that is not cut short shows up as a change
        // in x.
        EXPECT_EQ(actor.Position().x != 0.0f, c.moved) << c.name;
    }
}

TEST_F(BehaviourMotionTest, AGuardChasesOnTheLineToTheTargetAndReturnsOtherwise) {
    // Guarded actor at the origin, target at (1000, 0); chase speed 30, return speed 10, guard distance 200.
    struct Case {
        const char* name;
        Vector3 start;
        Vector3 goal;
        float speed;
    };
    // Chasing needs the actor to be in line with the target as seen from the guarded actor, and
    // nearer than the target; 5 units aside at a distance of 100 is still within the limit.
    // Otherwise the goal is the point 200 units from the guarded actor toward the target, or, for
    // an actor 1200 away from it when the target is at 1000, the guarded actor's own place.
    const Case cases[] = {
        {"on the line, nearer", {100, 0, 0}, {1000, 0, 0}, 30.0f},
        {"nearly on the line", {100, 5, 0}, {1000, 0, 0}, 30.0f},
        {"off the line", {0, 100, 0}, {200, 0, 0}, 10.0f},
        {"behind the guarded actor", {-100, 0, 0}, {200, 0, 0}, 10.0f},
        {"farther than the target", {0, 1200, 0}, {0, 0, 0}, 10.0f},
    };
    second.transform.position = {0, 0, 0};
    target.transform.position = {1000, 0, 0};
    for (const Case& c : cases) {
        archive::GuardFields guard;
        guard.guarded = kSecond;
        guard.chaseSpeeds = {30, 30, 30};
        guard.returnSpeeds = {10, 10, 10};
        guard.guardDistance = 200.0f;
        guard.alignmentLimit = 0.1f;
        auto* behaviour = Add<CGuardBehavior>(
            archive::GuardBehaviourRecord({}, Steering(5.0f, 5.0f, 0.0f), guard), GameClassId::GuardBehavior);
        actor.Position() = c.start;
        const float toGoal = std::atan2(c.goal.y - c.start.y, c.goal.x - c.start.x) / (2.0f * kPi);
        // Starting with no heading error keeps the full speed. The speed at half a turn is 0 here,
        // so any error would shorten the distance measured below.
        Face(toGoal);
        actor.Enter(behaviour);
        actor.Frame(0.5f);
        EXPECT_LT(HeadingGap(behaviour->GetHeading(), toGoal), 1e-4f) << c.name;
        Vector3 moved;
        Vector3Subtract(moved, actor.Position(), c.start);
        // Half a second covers 15 units when chasing and 5 when returning, which tells the two
        // modes apart.
        EXPECT_NEAR(std::sqrt(Vector3Dot(moved, moved)), 0.5f * c.speed, 1e-3f) << c.name;
    }
}

TEST_F(BehaviourMotionTest, AnAimerTurnsInPlaceTowardTheLeadOfItsTarget) {
    // Projectile speed 1000; rates high enough to face the lead at once.
    struct Case {
        const char* name;
        Vector3 before;
        Vector3 now;
        float speed;
        float dt;
        float heading; // 0.0 keeps the start heading (0)
    };
    // The target moves 10 units in 0.1 s, so 100 per second. It is about 100.5 away, the
    // projectile flies 0.1005 s, and in that time the target gets another 10.05 further: 10 +
    // 10.05 = 20.05.
    const float lead = std::atan2(20.05f, 100.0f) / (2.0f * kPi);
    const Case cases[] = {
        {"still target", {100, 100, 0}, {100, 100, 0}, 1000.0f, 0.1f, 0.125f},
        {"moving sideways", {100, 0, 0}, {100, 10, 0}, 1000.0f, 0.1f, 0.0f},
        {"no projectile speed: no lead",
         {100, 0, 0},
         {100, 10, 0},
         0.0f,
         0.1f,
         std::atan2(10.0f, 100.0f) / (2.0f * kPi)},
        {"no time: no turn", {100, 100, 0}, {100, 100, 0}, 1000.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        archive::AimFields aim;
        aim.target = kTarget;
        // At 100 turns per second a step of 0.1 s could cover ten turns, so the turn stops at the
        // goal instead of running past it.
        aim.zeroErrorRate = 100.0f;
        aim.halfTurnRate = 100.0f;
        aim.projectileSpeeds = {c.speed, c.speed, c.speed};
        auto* behaviour = Add<CAimBehavior>(archive::AimBehaviourRecord({}, aim), GameClassId::AimBehavior);
        actor.Position() = {0, 0, 0};
        Face(0.0f);
        // The position at entry is the starting point for the target's velocity; the one set after
        // Enter is what the update compares it with. Setting both before Enter would make every
        // target look still.
        target.transform.position = c.before;
        // Begins at a phase other than 0 so that the check after Enter proves the ramp is started
        // anew.
        actor.animationRamp.Init(1.0f, 0.7f);
        actor.Enter(behaviour);
        EXPECT_FLOAT_EQ(actor.animationRamp.GetPhase(), 0.0f) << c.name;
        target.transform.position = c.now;
        actor.state->Update(c.dt);
        // The heading in the "moving sideways" row is a placeholder; that case is compared with
        // the computed lead.
        const float expected = std::string(c.name) == "moving sideways" ? lead : c.heading;
        EXPECT_LT(HeadingGap(behaviour->GetHeading(), expected), 1e-4f) << c.name;
        EXPECT_EQ(Vector3Equal(actor.Position(), {0, 0, 0}), 1) << c.name;
    }
}

// The shooter at the origin with a one-part character (its bone is at the actor's place).
class ShootTest : public BehaviourMotionTest {
protected:
    ShootTest() { actor.character = characters.Make({1.0f}); }
    // The fields are taken by value, so setting the target here leaves the caller's copy as it was
    // for the next shooter.
    CShootBehavior* Shooter(archive::ShootFields shoot, archive::Behaviour base = {}) {
        shoot.target = kTarget;
        return Add<CShootBehavior>(archive::ShootBehaviourRecord(base, shoot), GameClassId::ShootBehavior);
    }
    // Equal largest and smallest rates make the turn per frame independent of the heading error,
    // and three equal speeds make the choice among them irrelevant.
    static archive::ShootFields Fields(float rate, float speed, float shotPhase) {
        archive::ShootFields shoot;
        shoot.projectile = kProjectileVisual;
        shoot.largestRate = rate;
        shoot.smallestRate = rate;
        shoot.projectileSpeeds = {speed, speed, speed};
        shoot.shotPhase = shotPhase;
        shoot.aimHeight = 50.0f;
        shoot.arc = 80.0f;
        return shoot;
    }

    TestCharacters characters;
};

TEST_F(ShootTest, TheShotLeadsAMovingTarget) {
    // A shot phase of 0 fires on the first update, and the high rate lets the shooter face the aim
    // point in that same update.
    CShootBehavior* shooter = Shooter(Fields(100.0f, 1000.0f, 0.0f));
    Face(0.0f);
    target.transform.position = {500, -2, 0};
    actor.animationRamp.Init(1.0f, 0.0f);
    actor.Enter(shooter);
    target.transform.position = {500, 0, 0};
    actor.state->Update(0.02f);
    ASSERT_EQ(projectiles.shots.size(), 1u);
    const auto& shot = projectiles.shots[0];
    EXPECT_EQ(shot.projectile, &projectileVisual->GetCharacterObject());
    EXPECT_NEAR(shot.end.x, 500.0f, 1e-3f);
    // The target covers 2 units in 0.02 s, so 100 per second, and a projectile needs 0.5 s for the
    // 500 units. That would be a full lead of 50; the shot uses seven tenths of it, unlike the
    // aiming behaviour, which takes the whole.
    EXPECT_NEAR(shot.end.y, 35.0f, 1e-3f);
    EXPECT_NEAR(shot.end.z, 50.0f, 1e-3f);
    EXPECT_EQ(Vector3Equal(shot.start, {0, 0, 0}), 1);
    EXPECT_FLOAT_EQ(shot.speed, 1000.0f);
    EXPECT_FLOAT_EQ(shot.arc, 80.0f);
    EXPECT_EQ(shot.damage, 1);
    EXPECT_EQ(shot.mask, 1u);
    EXPECT_LT(HeadingGap(shooter->GetHeading(), std::atan2(35.0f, 500.0f) / (2.0f * kPi)), 1e-4f);
}

TEST_F(ShootTest, TheYawTakesTheShortWayAndWrapsAroundOne) {
    // 0.5 turns per second at any error, frames of 0.1 s: steps of 0.05.
    CShootBehavior* shooter = Shooter(Fields(0.5f, 1000.0f, 2.0f));
    Face(0.0f);
    struct Frame {
        float targetHeading;
        float heading;
    };
    // From 0 the short way to -0.1 runs down through 0.95 to 0.9. The target then jumps to 0.05,
    // which is 0.15 ahead across the wrap, so the yaw climbs through 0.95 and 1.0 and comes out at
    // 0.05.
    const Frame frames[] = {{-0.1f, 0.95f}, {-0.1f, 0.9f}, {0.05f, 0.95f}, {0.05f, 1.0f}, {0.05f, 0.05f}};
    bool begun = false;
    for (const Frame& f : frames) {
        const float angle = f.targetHeading * 2.0f * kPi;
        target.transform.position = {1000.0f * std::cos(angle), 1000.0f * std::sin(angle), 0.0f};
        // The state is entered once, after the first target is in place; later frames continue
        // from the yaw reached so far.
        if (!begun) {
            actor.Enter(shooter);
            begun = true;
        }
        actor.state->Update(0.1f);
        EXPECT_LT(HeadingGap(shooter->GetHeading(), f.heading), 1e-4f) << f.heading;
        EXPECT_GE(shooter->GetHeading(), 0.0f);
        // The upper bound is included because the step from 0.95 may land on 1 itself before the
        // yaw wraps.
        EXPECT_LE(shooter->GetHeading(), 1.0f);
        EXPECT_LT(HeadingGap(ActorHeadingNow(), f.heading), 1e-4f) << f.heading;
    }
    EXPECT_TRUE(projectiles.shots.empty()) << "a shot phase above 1 is never reached";
}

TEST_F(ShootTest, OneShotLeavesPerAnimationCycleAtTheShotPhase) {
    // The phase goes from 0.4 to 0.6 without meeting 0.5, so the shot leaves at the first frame
    // past it. It must not repeat at 0.8 or 1.0, and it becomes possible again once the phase has
    // started over.
    CShootBehavior* shooter = Shooter(Fields(1.0f, 1000.0f, 0.5f));
    target.transform.position = {300, 0, 0};
    Face(0.0f);
    actor.animationRamp.Init(1.0f, 0.0f);
    actor.Enter(shooter);
    std::vector<size_t> shots;
    for (int frame = 0; frame < 10; ++frame) {
        actor.Frame(0.2f);
        shots.push_back(projectiles.shots.size());
    }
    // Phases 0.2 0.4 0.6 0.8 1.0 0.2 0.4 0.6 0.8 1.0.
    EXPECT_EQ(shots, (std::vector<size_t>{0, 0, 1, 1, 1, 1, 1, 2, 2, 2}));
}

TEST_F(ShootTest, WithoutAProjectileNothingIsFiredButTheShotCounts) {
    archive::ShootFields shoot = Fields(1.0f, 1000.0f, 0.0f);
    shoot.projectile = kNone;
    CShootBehavior* shooter = Shooter(shoot);
    target.transform.position = {300, 0, 0};
    actor.Enter(shooter);
    actor.state->Update(0.1f);
    EXPECT_TRUE(projectiles.shots.empty());
    // The shot is marked as done even though nothing left, so code that waits for it is not held
    // up by a missing projectile.
    EXPECT_TRUE(shooter->HasShot());
}

TEST_F(ShootTest, AShooterListeningToFarOrNearChangesStateInsteadOfShooting) {
    archive::ShootFields shoot = Fields(1.0f, 1000.0f, 0.0f);
    shoot.farDistance = 500.0f;
    shoot.nearDistance = 100.0f;
    struct Case {
        float distance;
        uint32_t listens;
        bool shoots;
    };
    // 1000 is beyond the far distance of 500 and 50 is within the near distance of 100, but each
    // matters just when its own bit is listened to. The last row puts both bits into one
    // transition at 300, between the limits, so the shooter fires.
    for (const Case c : {Case{1000, 0x800, false}, Case{1000, 0x1000, true}, Case{50, 0x1000, false},
                         Case{50, 0x800, true}, Case{300, 0x1800, true}}) {
        archive::Behaviour base;
        base.transitions = {{c.listens, Upcoming(1), 0}};
        CShootBehavior* shooter = Shooter(shoot, base);
        // The result is not needed, but the object must exist: it is what Upcoming(1) in the
        // transition refers to.
        Idle();
        projectiles.shots.clear();
        target.transform.position = {c.distance, 0, 0};
        actor.Enter(shooter);
        actor.state->Update(0.1f);
        EXPECT_EQ(!projectiles.shots.empty(), c.shoots) << c.distance << " " << c.listens;
        EXPECT_EQ(actor.state == shooter, c.shoots) << c.distance << " " << c.listens;
    }
}

// The box of 200 by 200 gives an area of radius 100, and innerRatio is the part of that radius
// kept free in the middle. Turning neither slows the actor nor takes more than one frame with
// these rates, so a test that keeps them sees the chosen heading at once.
archive::FleeFields Area(float innerRatio) {
    archive::FleeFields flee;
    flee.threat = kTarget;
    flee.anchor = kAnchor;
    flee.areaBox = {-100, -100, 0, 100, 100, 0};
    flee.speeds = {10, 10, 10};
    flee.halfTurnSpeed = 10.0f;
    flee.zeroErrorRate = 100.0f;
    flee.halfTurnRate = 100.0f;
    flee.innerRatio = innerRatio;
    return flee;
}

TEST_F(BehaviourMotionTest, AFleerAtTheCentreRunsAlongTheTangentOnlyWithAnInnerCircle) {
    struct Case {
        float innerRatio;
        float heading;
        Vector3 end;
    };
    // Without an inner circle the actor runs straight away from the threat, 10 units along -x.
    // With ratio 0.5 it takes the tangent along -y to (0, -10), which lies inside the inner circle
    // of radius 50, and is pushed out to (0, -50).
    for (const Case c : {Case{0.0f, 0.5f, {-10, 0, 0}}, Case{0.5f, 0.75f, {0, -50, 0}}}) {
        auto* flee = Add<CFleeBehavior>(archive::FleeBehaviourRecord({}, Area(c.innerRatio)),
                                        GameClassId::FleeBehavior);
        actor.Position() = {0, 0, 0};
        Face(0.0f);
        target.transform.position = {1000, 0, 0};
        actor.Enter(flee);
        actor.Frame(1.0f);
        EXPECT_FLOAT_EQ(flee->GetRadius(), 100.0f);
        EXPECT_LT(HeadingGap(flee->GetHeading(), c.heading), 1e-4f) << c.innerRatio;
        EXPECT_NEAR(actor.Position().x, c.end.x, 1e-3f) << c.innerRatio;
        EXPECT_NEAR(actor.Position().y, c.end.y, 1e-3f) << c.innerRatio;
    }
}

TEST_F(BehaviourMotionTest, AFleerTakesTheTangentOnTheSideTheCrossProductGives) {
    // The actor halfway out along +x with a threat beyond the rim: it slides round the rim away from it.
    struct Case {
        Vector3 threat;
        float heading;
        float y;
    };
    // The actor starts exactly on the inner circle. A threat at +y sends it along -y and one at -y
    // along +y; after 10 units it is about 51 from the centre, so neither circle corrects it and x
    // stays 50.
    for (const Case c : {Case{{0, 500, 0}, 0.75f, -10.0f}, Case{{0, -500, 0}, 0.25f, 10.0f}}) {
        auto* flee =
            Add<CFleeBehavior>(archive::FleeBehaviourRecord({}, Area(0.5f)), GameClassId::FleeBehavior);
        actor.Position() = {50, 0, 0};
        Face(0.0f);
        target.transform.position = c.threat;
        actor.Enter(flee);
        actor.Frame(1.0f);
        EXPECT_LT(HeadingGap(flee->GetHeading(), c.heading), 1e-4f) << c.threat.y;
        EXPECT_NEAR(actor.Position().x, 50.0f, 1e-3f) << c.threat.y;
        EXPECT_NEAR(actor.Position().y, c.y, 1e-3f) << c.threat.y;
    }
}

TEST_F(BehaviourMotionTest, AFleerStaysBetweenTheInnerCircleAndTheRim) {
    for (const float innerRatio : {0.0f, 0.4f}) {
        archive::FleeFields flee = Area(innerRatio);
        flee.speeds = {40, 40, 40};
        flee.halfTurnSpeed = 30.0f;
        flee.zeroErrorRate = 0.3f;
        flee.halfTurnRate = 0.8f;
        archive::Behaviour base;
        // The state follows itself on this event, so being pushed back at the rim does not end the
        // run.
        base.transitions = {{0x400, Upcoming(), 0}};
        auto* behaviour =
            Add<CFleeBehavior>(archive::FleeBehaviourRecord(base, flee), GameClassId::FleeBehavior);
        actor.Position() = {60, 10, 7};
        Face(0.0f);
        actor.raised.clear();
        actor.Enter(behaviour);
        for (int frame = 0; frame < 300; ++frame) {
            // The threat's path is not a circle: y runs 1.3 times as fast, so it also cuts through
            // the area, for example near (-2, -26) at frame 94. The limits are thus tried with the
            // threat outside and inside.
            const float angle = static_cast<float>(frame) * 0.05f;
            target.transform.position = {150.0f * std::cos(angle), 150.0f * std::sin(angle * 1.3f), 0.0f};
            actor.Frame(0.1f);
            const Vector3& p = actor.Position();
            const float q = std::sqrt(p.x * p.x + p.y * p.y);
            ASSERT_LE(q, 100.0f + 1e-3f) << frame;
            ASSERT_GE(q, 100.0f * innerRatio - 1e-3f) << frame;
            ASSERT_FLOAT_EQ(p.z, 7.0f);
        }
        // Without a push the distance checks above could pass with the actor never having come to
        // the rim.
        EXPECT_FALSE(actor.raised.empty()) << "pushed back at the rim at least once";
        for (const uint32_t event : actor.raised) {
            EXPECT_EQ(event, 0x400u);
        }
    }
}

TEST_F(BehaviourMotionTest, AFleerWithoutAreaOrOnTopOfItsThreatStaysFinite) {
    struct Case {
        const char* name;
        std::array<float, 6> box;
        float innerRatio;
        Vector3 start;
        Vector3 threat;
    };
    // The first two rows give a radius of 0, the last two a zero vector from threat to actor. Both
    // are lengths that a division or a normalisation could turn into NaN, which would then stay in
    // the position.
    const Case cases[] = {
        {"no area", {0, 0, 0, 0, 0, 0}, 0.0f, {5, 5, 0}, {50, 0, 0}},
        {"no area, inner circle", {0, 0, 0, 0, 0, 0}, 0.5f, {5, 5, 0}, {50, 0, 0}},
        {"threat on the actor at the centre", {-100, -100, 0, 100, 100, 0}, 0.5f, {0, 0, 0}, {0, 0, 0}},
        {"threat on the actor", {-100, -100, 0, 100, 100, 0}, 0.0f, {20, 30, 0}, {20, 30, 0}},
    };
    for (const Case& c : cases) {
        archive::FleeFields flee = Area(c.innerRatio);
        flee.areaBox = c.box;
        auto* behaviour =
            Add<CFleeBehavior>(archive::FleeBehaviourRecord({}, flee), GameClassId::FleeBehavior);
        actor.Position() = c.start;
        target.transform.position = c.threat;
        Face(0.0f);
        actor.Enter(behaviour);
        for (int frame = 0; frame < 3; ++frame) {
            actor.Frame(0.1f);
        }
        EXPECT_TRUE(std::isfinite(actor.Position().x) && std::isfinite(actor.Position().y)) << c.name;
        EXPECT_TRUE(std::isfinite(behaviour->GetHeading())) << c.name;
    }
}

// A spline-play state along the line (x from 0 to 100 over the phase).
class SplinePlayTest : public BehaviourMotionTest {
protected:
    CSplinePlayBehavior* Path(float pathTime, int32_t restart, archive::Behaviour base = {}) {
        return Add<CSplinePlayBehavior>(archive::SplinePlayBehaviourRecord(base, pathTime, restart, kLine),
                                        GameClassId::SplinePlayBehavior);
    }
    float X() const { return const_cast<BehaviourActor&>(actor).Position().x; }
};

TEST_F(SplinePlayTest, APathLoopsUnlessTheStateListensForItsEnd) {
    struct Case {
        const char* name;
        float pathTime;
        bool listens;
        float start;
        float end;
        bool ended;
    };
    // Four frames of 0.3 s make 1.2 of a path that takes 1 s. A looping path carries the excess
    // over and stands at 20, or at 80 when it runs backward from 100; a path with a listener stops
    // exactly at its end and raises one event. A time of 0 never advances, so it never ends even
    // though the state listens.
    const Case cases[] = {
        {"forward, looping", 1.0f, false, 0.0f, 20.0f, false},
        {"forward, ending", 1.0f, true, 0.0f, 100.0f, true},
        {"backward, looping", -1.0f, false, 100.0f, 80.0f, false},
        {"backward, ending", -1.0f, true, 100.0f, 0.0f, true},
        {"no time", 0.0f, true, 0.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        archive::Behaviour base;
        if (c.listens) {
            base.transitions = {{0x8, Upcoming(1), 0}};
        }
        CSplinePlayBehavior* path = Path(c.pathTime, 0, base);
        CAnimPlayBehavior* idle = Idle();
        actor.raised.clear();
        actor.Enter(path);
        EXPECT_NEAR(X(), c.start, 1e-3f) << c.name;
        // Stops as soon as the path has handed over, leaving the actor where the path ended.
        for (int frame = 0; frame < 4 && actor.state == path; ++frame) {
            actor.Frame(0.3f);
        }
        EXPECT_NEAR(X(), c.end, 1e-3f) << c.name;
        EXPECT_EQ(actor.state == idle, c.ended) << c.name;
        EXPECT_EQ(actor.raised.size(), c.ended ? 1u : 0u) << c.name;
    }
}

TEST_F(SplinePlayTest, ReenteringResumesOrRestartsByTheRestartFlag) {
    for (const int32_t restart : {0, 1}) {
        CSplinePlayBehavior* path = Path(1.0f, restart);
        CAnimPlayBehavior* idle = Idle();
        actor.placementRamp.Init(1.0f, 0.0f);
        actor.Enter(path);
        actor.Frame(0.4f);
        EXPECT_NEAR(X(), 40.0f, 1e-3f);
        // Leaving for another state and coming back is what tells the flag's values apart: 0 goes
        // on from 40 and reaches 50, 1 begins at 0 again and reaches 10.
        actor.Enter(idle);
        actor.Enter(path);
        EXPECT_NEAR(X(), restart ? 0.0f : 40.0f, 1e-3f) << restart;
        actor.Frame(0.1f);
        EXPECT_NEAR(X(), restart ? 10.0f : 50.0f, 1e-3f) << restart;
    }
}

TEST_F(BehaviourMotionTest, MovingAfterTheAnimationAppliesTheOffsetByHowFarItGot) {
    // Offset (10, 0, 0) in the actor's frame; the actor is turned a quarter turn, so it moves along +y.
    struct Case {
        const char* name;
        std::vector<float> frames;
        std::array<float, 3> offset;
        float moved;
    };
    // Two frames of 0.6 pass the end of the animation and count as the whole way, so 10 and not
    // the 2 of a phase wrapped to 0.2. Two frames of 0.25 reach phase 0.5 and give 5; leaving
    // without a frame gives 0.
    const Case cases[] = {
        {"to the end", {0.6f, 0.6f}, {10, 0, 0}, 10.0f},
        {"half way", {0.25f, 0.25f}, {10, 0, 0}, 5.0f},
        {"at once", {}, {10, 0, 0}, 0.0f},
        {"no offset", {0.6f, 0.6f}, {0, 0, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        archive::Behaviour base;
        base.rampFlag = 1;
        // Both events lead to the idle state: 0x10 is raised below when the animation has ended,
        // 0x1 when it is broken off early.
        base.transitions = {{0x10, Upcoming(1), 0}, {0x1, Upcoming(1), 0}};
        auto* move = Add<CPlayAnimThenMoveBehavior>(archive::PlayAnimThenMoveBehaviourRecord(base, c.offset),
                                                    GameClassId::PlayAnimThenMoveBehavior);
        Idle();
        actor.character = MovingCharacter(1.0f);
        actor.Position() = {5, 5, 0};
        actor.transform.rotation.SetAxisAngle(0.0f, 0.0f, 1.0f, 0.25f);
        actor.Enter(move);
        for (const float dt : c.frames) {
            actor.Frame(dt);
            EXPECT_EQ(Vector3Equal(actor.Position(), {5, 5, 0}), 1) << c.name << ": the actor stays";
            EXPECT_EQ(Vector3Equal(actor.character->GetPartPose(0)->position, {5, 5, 0}), 1) << c.name;
            // The test raises the end event itself. It leaves the state, and the offset is applied
            // on the way out, so the checks that the actor stays must come before it.
            if (actor.animationRamp.HasOverflowed()) {
                actor.RaiseEvent(0x10, 0);
            }
        }
        // Still true for the rows that stop short of the end; this second way out has to apply the
        // offset too, in proportion to the phase.
        if (actor.state == move) {
            actor.RaiseEvent(0x1, 0);
        }
        EXPECT_NE(actor.state, move) << c.name;
        EXPECT_NEAR(actor.Position().x, 5.0f, 1e-4f) << c.name;
        EXPECT_NEAR(actor.Position().y, 5.0f + c.moved, 1e-4f) << c.name;
    }
}

} // namespace
