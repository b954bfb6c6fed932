// The player behaviours driving the player character on ground built into the physic collision system: the
// behaviour graph is built from writer records as a level holds it (idle, walk, run, jump, fall, double
// jump), and the pad is scripted.
#include "tests/game/FlatGround.h"
#include "tests/game/PadDevices.h"
#include "tests/game/PlayerDoubles.h"
#include "tests/game/StandingActor.h"
#include "tests/game/WorldObjectStage.h"
#include "tests/support/StepTimer.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "foundation/util/RandomNext.h"
#include "game/front/state/GameStateHandler.h"
#include "game/world/collision/BoxCollD.h"
#include "game/world/collision/LogicCollisionSystem.h"
#include "game/world/factory/GameClassTable.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/physics/PhysicCollisionSystem.h"
#include "game/world/player/MainActor.h"
#include "game/world/player/MainBehaviourAim.h"
#include "game/world/player/MainBehaviourFall.h"
#include "game/world/player/MainBehaviourGrndMove.h"
#include "game/world/player/MainBehaviourJump.h"
#include "game/world/player/MainBehaviourRandom.h"
#include "game/world/player/MainBehaviourRecord.h"
#include "graphics/character/Character.h"
#include "platform/TraceSink.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/PlayerBehaviourRecords.h"
#include "tools/archive/PlayerRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

// Stage entries; 0 stays empty, so that a reference to it is none.
enum Entry : uint16_t {
    // These values are positions in the stage, so PlayerStage::Build must place its objects in
    // exactly this order, from the transformation at 1 to the player at 12. Several tests also use
    // them as an index into their array of expected behaviours.
    kStart = 1,
    kIdle,
    kWalk,
    kRun,
    kJump,
    kFall,
    kDoubleJump,
    kAim,
    kRandom,
    kRandomOther,
    kLandingEvent,
    kPlayer,
};

// The values are positions in the character's list of sets, so they have to follow the order in
// which PlayerCharacter appends them.
enum Clip : int16_t { kIdleClip = 0, kWalkClip, kRunClip, kJumpClip, kFallClip, kMovingJumpClip };

constexpr uint32_t kPlayerKey = 0x00020008;
// Units per tick: the player's top speed, and the walk's and run's speed bands.
constexpr float kMaxSpeed = 2.0f;
// 1.5 per tick is where the walk hands over to the run. The run hands back at 1.0, and the gap
// between the two keeps a speed near one limit from switching back and forth.
constexpr float kFastGait = 1.5f;

archive::CharacterData PlayerCharacter() {
    archive::CharacterData character;
    character.partCount = 1;
    // The clips are appended in the order of the Clip values; a clip listed out of turn would be
    // played under another one's number.
    for (Clip clip : {kIdleClip, kWalkClip, kRunClip, kJumpClip, kFallClip, kMovingJumpClip}) {
        archive::PartSetData set;
        set.duration = 1.0f;
        if (clip == kWalkClip || clip == kRunClip) {
            // Distance clips: one cycle covers 200 units.
            set.flags = 1;
            set.vector = {0.0f, 200.0f, 0.0f};
        }
        set.parts.resize(1);
        character.sets.push_back(set);
    }
    return character;
}

// The behaviour graph of a level and the player that starts in it; tests change the fields before Build.
struct PlayerGraph {
    // Sets up the links: idle goes to walk when the stick moves, walk to run and back by speed,
    // and both return to idle on release. These three can jump, and the jump can go on to the
    // double jump. The double jump names no behaviour for cross, so there is no third jump.
    PlayerGraph() {
        archive::PlayerBehaviour onGround;
        // Set before the three copies are made, so that idle, walk and run all inherit the jump.
        onGround.cross = {kJump};
        idleBase = onGround;
        idleBase.clip = kIdleClip;
        idleBase.stick = {kWalk};
        walkBase = onGround;
        walkBase.clip = kWalkClip;
        runBase = onGround;
        runBase.clip = kRunClip;
        ground.fall = {kFall};
        ground.stepDownHeight = 50.0f;
        // Record speeds are per second, so the limits per tick are multiplied by 300: the walk
        // ends above 450 (1.5 per tick) and the run below 300 (1.0 per tick).
        walk.upperSpeed = kFastGait * 300.0f;
        walk.faster = {kRun};
        walk.release = {kIdle};
        run.lowerSpeed = 300.0f;
        run.slower = {kWalk};
        run.release = {kIdle};
        // The fall and both jumps come down through the same kind of record, so all three need
        // their landing links; with them, a jump ends in idle, walk or run without passing through
        // the fall behaviour.
        for (archive::FallBehaviour* landing : {&fall, &jumpFall, &doubleFall}) {
            landing->landStill = {kIdle};
            landing->landSlow = {kWalk};
            landing->landFast = {kRun};
            landing->acceleration = 0.1f;
        }
        fallBase.clip = kFallClip;
        jumpBase.clip = kJumpClip;
        jumpBase.cross = {kDoubleJump};
        jump.standingClip = kJumpClip;
        jump.movingClip = kMovingJumpClip;
        // The window for the second jump is given in percent of the flight time: 30 to 70 of a
        // flight of 120 ticks is 36 to 84.
        jump.windowStart = 30;
        jump.windowEnd = 70;
        doubleBase.clip = kJumpClip;
        player.startTransformation = {kStart};
        player.startBehaviour = {kIdle};
        player.fastGaitThreshold = kFastGait;
        player.maxGroundSpeed = kMaxSpeed * 300.0f;
        player.character = PlayerCharacter();
    }

    archive::Pose start;
    archive::PlayerBehaviour idleBase, walkBase, runBase, jumpBase, fallBase, doubleBase;
    archive::OnGroundBehaviour ground;
    archive::GrndMoveBehaviour idle, walk, run;
    archive::FallBehaviour fall, jumpFall, doubleFall;
    archive::JumpBehaviour jump, doubleJump;
    archive::PlayerBehaviour aimBase;
    archive::AimBehaviour aim;
    std::vector<archive::RandomBehaviourChoice> random{{100, {kIdle}}};
    std::vector<archive::RandomBehaviourChoice> randomOther{{100, {kIdle}}};
    archive::MainActor player;
};

// Holds the systems, the ground and the behaviour graph for one test. Build must come before
// SetCamera and the frame methods, as these use the player without checking it; the ground is
// added beforehand where a test needs it from the first frame.
class PlayerStage {
public:
    static constexpr int32_t kFrameTicks = 5;

    PlayerStage() {
        // The behaviours draw from a shared random sequence. Starting it again for each stage
        // makes a test independent of those before it and lets one of them repeat the first draw.
        ResetMainBehaviourRandom();
        clock.SetFrameTicks(kFrameTicks);
        RegisterComponent(GameTimerId, &clock, 1);
        RegisterComponent(DeviceControlId, &devices, 2);
        RegisterComponent(ActorManagerId, &actors, 6);
        RegisterComponent(PhysicCollisionSystemId, &physics, 15);
        RegisterComponent(LogicCollisionSystemId, &logic, 15);
        RegisterComponent(GameStateHandlerId, &state, 15);
        physics.Receive(nullptr, SystemStartMessage, 0, 0);
        logic.SetStaticMask(0x4000);
    }

    FlatGround& AddGround(float x0, float y0, float x1, float y1, float z) {
        // The collision system is given the address of the element and the element that of the
        // descriptor. The ground sits behind a unique_ptr and the elements in a deque, so adding
        // more of them moves neither.
        FlatGround& ground = *grounds.emplace_back(std::make_unique<FlatGround>(x0, y0, x1, y1, z));
        ground.surfaces[0].grip = 1.0f;
        CPhysicCollDElement& element = groundElements.emplace_back();
        element.descriptor = &ground.descriptor;
        physics.Add(&element);
        return ground;
    }

    // Builds the graph's entries, then links them in table order; the player looks along +y at the camera's
    // forward axis.
    void Build(const PlayerGraph& g) {
        // Keeps entry 0 empty and brings the following objects to the numbers in Entry. The
        // behaviours refer to one another in circles, such as idle to walk and back, so they are
        // first all placed and then linked in one go by LinkPlaced.
        stage.Add(nullptr);
        stage.AddTransformation(archive::TransformationRecord(g.start), TransformationTypeId);
        idle = stage.Place<CMainBehaviourGrndMove>(
            archive::GrndMoveBehaviourRecord(g.idleBase, g.ground, g.idle), 10004);
        walk = stage.Place<CMainBehaviourGrndMove>(
            archive::GrndMoveBehaviourRecord(g.walkBase, g.ground, g.walk), 10004);
        run = stage.Place<CMainBehaviourGrndMove>(
            archive::GrndMoveBehaviourRecord(g.runBase, g.ground, g.run), 10004);
        jump = stage.Place<CMainBehaviourJump>(archive::JumpBehaviourRecord(g.jumpBase, g.jumpFall, g.jump),
                                               10001);
        fall = stage.Place<CMainBehaviourFall>(archive::FallBehaviourRecord(g.fallBase, g.fall), 10002);
        doubleJump = stage.Place<CMainBehaviourJump>(
            archive::JumpBehaviourRecord(g.doubleBase, g.doubleFall, g.doubleJump), 10001);
        aim = stage.Place<CMainBehaviourAim>(archive::AimBehaviourRecord(g.aimBase, g.ground, g.aim), 10005);
        random = stage.Place<CMainBehaviourRandom>(archive::RandomBehaviourRecord(g.random), 10006);
        randomOther = stage.Place<CMainBehaviourRandom>(archive::RandomBehaviourRecord(g.randomOther), 10006);
        stage.Add(&landingEvent);
        player = stage.Place<CMainActor>(archive::MainActorRecord(g.player), 10000, kPlayerKey);
        // A failed ASSERT leaves just this function, so callers wrap Build in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(idle && walk && run && jump && fall && doubleJump && aim && random && randomOther &&
                    player);
        stage.LinkPlaced();
        SetCamera({1, 0, 0}, {0, 1, 0});
    }

    void SetCamera(const Vector3& right, const Vector3& forward) {
        // The nine numbers are a matrix stored row by row, with right, forward and up as its
        // columns. Up is fixed at (0, 0, 1), so the two given vectors are expected to be level.
        const float basis[9] = {right.x, forward.x, 0, right.y, forward.y, 0, right.z, forward.z, 1};
        player->Receive(nullptr, SetOrientationMessage, reinterpret_cast<uintptr_t>(basis), 0);
    }

    // One frame as the actor manager runs it: the player's update, the physics step, the logic pass, the
    // player's post-update.
    void Frame(int32_t ticks = kFrameTicks) {
        float seconds = static_cast<float>(ticks) / 300.0f;
        uint32_t frameTicks = static_cast<uint32_t>(ticks);
        player->Receive(nullptr, ActorUpdateMessage, reinterpret_cast<uintptr_t>(&seconds), frameTicks);
        physics.Receive(nullptr, ActorUpdateMessage, 0, 0);
        // Taken over after the physics step, which needs the old and the new place of a moving
        // obstacle at the same time. Doing it earlier would make both equal, and the platform
        // would seem to stand still.
        for (Obstacle& obstacle : obstacles) {
            obstacle.current = obstacle.next;
        }
        logic.RunPasses();
        player->Receive(nullptr, ActorPostUpdateMessage, reinterpret_cast<uintptr_t>(&seconds),
                        reinterpret_cast<uintptr_t>(&frameTicks));
    }
    void Frames(int count, int32_t ticks = kFrameTicks) {
        for (int i = 0; i < count; ++i) {
            Frame(ticks);
        }
    }
    // Holds the button for one frame.
    void Press(uint32_t button, int32_t ticks = kFrameTicks) {
        devices.pad.buttons |= button;
        Frame(ticks);
        devices.pad.buttons &= ~button;
    }
    // Frames until the player stands on the ground again (at most count).
    void FramesUntilLanded(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
            const IMainBehaviour* current = player->GetBehaviour();
            // Being on the ground is not enough: the behaviour must also have left the jump, the
            // fall or the double jump. The loop gives no sign when it runs out of frames, so
            // callers have to check the result themselves.
            if (player->IsOnGround() && current != jump && current != fall && current != doubleJump) {
                return;
            }
        }
    }

    const Vector3& Position() { return player->GetPosition(); }
    IMainBehaviour* Current() { return player->GetBehaviour(); }

    // A box obstacle that moves from current to next each frame.
    struct Obstacle {
        // The descriptor and the element keep addresses of this object's own members, so an
        // obstacle must not be copied or moved; AddObstacle therefore constructs it in place
        // inside the deque.
        Obstacle(const Vector3& at, const BoundingBox& box)
            : extent(box), descriptor(&next, &current, &extent) {
            current.position = at;
            current.rotation.SetIdentity();
            next = current;
            surface.walkable = 1;
            surface.grip = 1.0f;
            descriptor.SetSurfaceRecord(&surface);
            element.descriptor = &descriptor;
        }
        ObjectTransform current;
        ObjectTransform next;
        BoundingBox extent;
        GroundSurface surface{};
        CAnimatedBoxCollD descriptor;
        CPhysicCollDElement element;
    };
    // The returned reference stays valid when further obstacles are added. A test moves the
    // obstacle by changing next; current follows by itself in Frame.
    Obstacle& AddObstacle(const Vector3& at, const BoundingBox& box) {
        Obstacle& obstacle = obstacles.emplace_back(at, box);
        physics.Add(&obstacle.element);
        return obstacle;
    }

    // Declared first, so it is constructed before and destroyed after the systems that are
    // registered as components.
    EngineResetScope reset;
    platform::TraceCapture traces;
    StepTimer clock;
    PadDeviceControl devices;
    ActorManagerDouble actors;
    CPhysicCollisionSystem physics;
    CLogicCollisionSystem logic;
    CGameStateHandler state;
    std::deque<std::unique_ptr<FlatGround>> grounds;
    std::deque<CPhysicCollDElement> groundElements;
    std::deque<Obstacle> obstacles;
    ClientDouble landingEvent;
    WorldObjectStage stage;
    CMainBehaviourGrndMove* idle = nullptr;
    CMainBehaviourGrndMove* walk = nullptr;
    CMainBehaviourGrndMove* run = nullptr;
    CMainBehaviourJump* jump = nullptr;
    CMainBehaviourFall* fall = nullptr;
    CMainBehaviourJump* doubleJump = nullptr;
    CMainBehaviourAim* aim = nullptr;
    CMainBehaviourRandom* random = nullptr;
    CMainBehaviourRandom* randomOther = nullptr;
    CMainActor* player = nullptr;
};

// Stick bytes: up is y 0.
constexpr uint8_t kFullUp = 0;
// The deflection is (128 - y) / 128, so 64 gives 0.5 and 96 gives 0.25. At a top speed of 2 per
// tick that asks for 1.0 and 0.5, both below the 1.5 at which a walk turns into a run.
constexpr uint8_t kHalfUp = 64;
constexpr uint8_t kQuarterUp = 96;
constexpr uint8_t kCentre = ScriptedControllerEngine::kCentre;

TEST(PlayerBehaviourTest, StickChoosesIdleWalkOrRunAndMovesAlongTheCameraForward) {
    struct Case {
        const char* name;
        uint8_t stickY;
        Vector3 right;
        Vector3 forward;
        Entry expected;
    };
    const Case cases[] = {
        {"at rest", kCentre, {1, 0, 0}, {0, 1, 0}, kIdle},
        {"half stick walks", kHalfUp, {1, 0, 0}, {0, 1, 0}, kWalk},
        {"full stick runs", kFullUp, {1, 0, 0}, {0, 1, 0}, kRun},
        {"camera along +x", kFullUp, {0, -1, 0}, {1, 0, 0}, kRun},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerStage fixture;
        fixture.AddGround(-5000, -5000, 5000, 5000, 0);
        ASSERT_NO_FATAL_FAILURE(fixture.Build(PlayerGraph()));
        fixture.SetCamera(c.right, c.forward);
        fixture.devices.pad.SetStick(kCentre, c.stickY);
        // 40 frames of 5 ticks are 200 ticks, enough for the speed to build up and for a full
        // stick to pass through the walk into the run.
        fixture.Frames(40);
        const IMainBehaviour* expected[] = {nullptr, nullptr, fixture.idle, fixture.walk, fixture.run};
        EXPECT_EQ(fixture.Current(), expected[c.expected]);
        const Vector3& at = fixture.Position();
        EXPECT_EQ(at.z, 0.0f);
        // The path is split along the camera's own axes. The case with the camera turned towards
        // +x would fail here if the stick moved the player along fixed world axes.
        const float along = at.x * c.forward.x + at.y * c.forward.y;
        const float across = at.x * c.right.x + at.y * c.right.y;
        EXPECT_NEAR(across, 0.0f, 1e-2f);
        if (c.expected == kIdle) {
            EXPECT_EQ(along, 0.0f);
        } else {
            EXPECT_GT(along, 100.0f);
        }
    }
}

TEST(PlayerBehaviourTest, SpeedBandsHandOverBetweenWalkAndRunAndReleaseStops) {
    PlayerStage f;
    f.AddGround(-5000, -5000, 5000, 5000, 0);
    ASSERT_NO_FATAL_FAILURE(f.Build(PlayerGraph()));
    f.devices.pad.SetStick(kCentre, kFullUp);
    f.Frame();
    // Even a full stick leads through the walk, as this is the one behaviour idle names for the
    // stick. The run follows once the speed passes the walk's upper limit.
    EXPECT_EQ(f.Current(), f.walk);
    f.Frames(40);
    EXPECT_EQ(f.Current(), f.run);
    EXPECT_FLOAT_EQ(f.player->GetCurrentSpeed(), kMaxSpeed);
    // A quarter stick wants 0.5 per tick: the run slows below its lower band and walks.
    f.devices.pad.SetStick(kCentre, kQuarterUp);
    f.Frames(40);
    EXPECT_EQ(f.Current(), f.walk);
    EXPECT_FLOAT_EQ(f.player->GetCurrentSpeed(), 0.5f);
    f.devices.pad.SetStick(kCentre, kCentre);
    f.Frame();
    // The release takes effect in a single frame, although the player was still moving at 0.5 per
    // tick.
    EXPECT_EQ(f.Current(), f.idle);
}

TEST(PlayerBehaviourTest, GroundGripLimitsAndHeavyGripDividesTheSpeedTaken) {
    struct Case {
        float surfaceGrip;
        float velocity; // of one update from rest at full speed under walk grip 0.8
    };
    // A surface grip up to 1 acts as a ceiling: with a walk grip of 0.8, a surface of 1.0 leaves
    // 0.8 and one of 0.2 leaves 0.2. Above 1 it divides: 0.8 / 2.0 = 0.4. Times the top speed of 2
    // this gives 1.6, 0.4 and 0.8.
    const Case cases[] = {{1.0f, 0.8f * kMaxSpeed}, {0.2f, 0.2f * kMaxSpeed}, {2.0f, 0.4f * kMaxSpeed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.surfaceGrip);
        PlayerStage fixture;
        fixture.AddGround(-5000, -5000, 5000, 5000, 0).surfaces[0].grip = c.surfaceGrip;
        PlayerGraph graph;
        graph.ground.grip = 0.8f;
        // Strong enough to reach full speed in one update, which the expected velocities rely on.
        // Without a faster behaviour the walk also stays current when the speed goes over its
        // limit.
        graph.walk.acceleration = 10.0f;
        graph.walk.faster = {};
        ASSERT_NO_FATAL_FAILURE(fixture.Build(graph));
        // A frame at rest lets the physics step find the ground first, so the next update already
        // knows its grip.
        fixture.Frame();
        fixture.devices.pad.SetStick(kCentre, kFullUp);
        fixture.Frame();
        EXPECT_EQ(fixture.Current(), fixture.walk);
        EXPECT_NEAR(fixture.player->GetVelocity().y, c.velocity, 1e-5f);
        EXPECT_NEAR(fixture.player->GetVelocity().x, 0.0f, 1e-5f);
    }
}

TEST(PlayerBehaviourTest, JumpRisesByItsHeightAndLandsByTheStick) {
    struct Case {
        uint8_t stickY;
        Entry landing;
        bool landingEvent;
    };
    // The same jump ends in idle, walk or run by the stick held on landing. The landing event is
    // expected with a deflected stick, and not when the player lands standing still.
    const Case cases[] = {{kCentre, kIdle, false}, {kHalfUp, kWalk, true}, {kFullUp, kRun, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.landing);
        PlayerStage fixture;
        fixture.AddGround(-5000, -5000, 5000, 5000, 0);
        PlayerGraph graph;
        graph.jumpFall.landingEvent = {kLandingEvent};
        ASSERT_NO_FATAL_FAILURE(fixture.Build(graph));
        fixture.Frame();
        fixture.devices.pad.SetStick(kCentre, c.stickY);
        fixture.Press(kPadCross);
        ASSERT_EQ(fixture.Current(), fixture.jump);
        EXPECT_GT(fixture.Position().z, CMainBehaviourJump::kTakeOffLift);
        float highest = 0.0f;
        // The highest point is followed from outside, and the limit of 200 frames ends the loop if
        // the jump does not come down.
        for (int i = 0; i < 200 && fixture.Current() == fixture.jump; ++i) {
            fixture.Frame();
            highest = std::max(highest, fixture.Position().z);
        }
        // Height 100 above the lift; the steps of 5 ticks fall a little short of it.
        EXPECT_LE(highest, CMainBehaviourJump::kTakeOffLift + 100.0f);
        EXPECT_GT(highest, CMainBehaviourJump::kTakeOffLift + 95.0f);
        const IMainBehaviour* expected[] = {nullptr, nullptr, fixture.idle, fixture.walk, fixture.run};
        EXPECT_EQ(fixture.Current(), expected[c.landing]);
        EXPECT_EQ(fixture.Position().z, 0.0f);
        const bool fired = std::count(fixture.landingEvent.messages.begin(),
                                      fixture.landingEvent.messages.end(), EventFireMessage) == 1;
        // The count must be exactly one, so an event that fires twice also fails the cases that
        // expect it.
        EXPECT_EQ(fired, c.landingEvent);
    }
}

TEST(PlayerBehaviourTest, CrossInsideTheFlightWindowTakesTheSecondJumpOnly) {
    // Gravity 3 per second (0.01 per tick per tick) and height 18: a flight of 120 ticks, window 36..84.
    struct Case {
        uint32_t pressTick;
        bool secondJump;
    };
    // The take-off speed is sqrt(2 * 0.01 * 18) = 0.6 per tick, and the flight lasts 2 * 0.6 /
    // 0.01 = 120 ticks. The presses lie on both sides of the window's edges, and well clear of
    // them because the edges may be off by a tick.
    const Case cases[] = {{20, false}, {40, true}, {80, true}, {90, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressTick);
        PlayerStage fixture;
        fixture.AddGround(-5000, -5000, 5000, 5000, 0);
        PlayerGraph graph;
        graph.jumpFall.gravity = 3.0f;
        graph.jump.heights = {18.0f, 18.0f, 18.0f};
        ASSERT_NO_FATAL_FAILURE(fixture.Build(graph));
        EXPECT_NEAR(fixture.jump->GetFlightSeconds(), 0.4f, 1e-5f);
        // The window's whole ticks of the flight's share (the float flight time is a hair short of 120).
        EXPECT_NEAR(fixture.jump->GetWindowStart(), 36, 1);
        EXPECT_NEAR(fixture.jump->GetWindowEnd(), 84, 1);
        fixture.Frame(1);
        // The take-off frame's update counts its tick.
        fixture.Press(kPadCross, 1);
        ASSERT_EQ(fixture.Current(), fixture.jump);
        // Frames of one tick place the press exactly. The take-off counts 1, these frames
        // pressTick - 2 and the press itself 1: for 40 that is 1 + 38 + 1.
        fixture.Frames(static_cast<int>(c.pressTick) - 2, 1);
        EXPECT_EQ(fixture.Current(), fixture.jump);
        fixture.Press(kPadCross, 1);
        EXPECT_EQ(fixture.Current(), c.secondJump ? fixture.doubleJump : fixture.jump);
    }
}

TEST(PlayerBehaviourTest, JumpTakesTheStandingOrMovingClipByTheStick) {
    struct Case {
        uint8_t stickY; // magnitude (128 - y) / 128
        int32_t clip;
    };
    // The two positions are neighbours: deflections of 38 / 128 (about 0.297) and 39 / 128 (about
    // 0.305). The change from the standing to the moving clip lies between them.
    const Case cases[] = {{128 - 38, kJumpClip}, {128 - 39, kMovingJumpClip}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        PlayerStage fixture;
        fixture.AddGround(-5000, -5000, 5000, 5000, 0);
        ASSERT_NO_FATAL_FAILURE(fixture.Build(PlayerGraph()));
        fixture.Frame();
        fixture.devices.pad.SetStick(kCentre, c.stickY);
        fixture.Press(kPadCross);
        ASSERT_EQ(fixture.Current(), fixture.jump);
        EXPECT_EQ(fixture.player->GetCharacter()->GetCurrentSet(), c.clip);
    }
}

TEST(PlayerBehaviourTest, TakeOffFollowsTheHeightOfTheLanguageAndGuardsNoGravity) {
    struct Case {
        int32_t language;
        float gravity; // per second
        float takeOff; // per tick
        float flightSeconds;
    };
    // Heights 100, 25, 400 by language; an unknown language takes the first.
    const Case cases[] = {{0, 3.0f, std::sqrt(2.0f), 0.9428090f},  {1, 3.0f, std::sqrt(0.5f), 0.4714045f},
                          {2, 3.0f, std::sqrt(8.0f), 1.8856181f},  {7, 3.0f, std::sqrt(2.0f), 0.9428090f},
                          {-1, 3.0f, std::sqrt(2.0f), 0.9428090f}, {0, 0.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << " " << c.gravity);
        PlayerStage fixture;
        // Set before Build, because the checks read the take-off speed right after it, with no
        // frame run in between.
        fixture.state.SetLanguage(c.language);
        PlayerGraph graph;
        graph.jumpFall.gravity = c.gravity;
        graph.jump.heights = {100.0f, 25.0f, 400.0f};
        graph.jump.windowStart = 30;
        graph.jump.windowEnd = 70;
        ASSERT_NO_FATAL_FAILURE(fixture.Build(graph));
        EXPECT_NEAR(fixture.jump->GetTakeOffSpeed(), c.takeOff, 1e-5f);
        EXPECT_NEAR(fixture.jump->GetFlightSeconds(), c.flightSeconds, 1e-5f);
        if (c.gravity == 0.0f) {
            EXPECT_EQ(fixture.jump->GetWindowStart(), 0u);
            EXPECT_EQ(fixture.jump->GetWindowEnd(), 0u);
        }
    }
}

TEST(PlayerBehaviourTest, DropWithinTheStepDownHeightSnapsAndALargerOneFalls) {
    // The walk leaves a ledge 100 high at y = 100 for ground lower by the drop; step-down height 50.
    struct Case {
        float drop;
        bool falls;
    };
    // One unit on either side of the step-down height of 50: a drop of 49 keeps the player
    // walking, and one of 51 makes it fall.
    const Case cases[] = {{49.0f, false}, {51.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drop);
        PlayerStage fixture;
        fixture.AddGround(-5000, -5000, 5000, 100, 100);
        fixture.AddGround(-5000, 100, 5000, 5000, 100 - c.drop);
        PlayerGraph graph;
        graph.start.position = {0, 0, 100};
        ASSERT_NO_FATAL_FAILURE(fixture.Build(graph));
        fixture.devices.pad.SetStick(kCentre, kHalfUp);
        bool fell = false;
        for (int i = 0; i < 60; ++i) {
            fixture.Frame();
            // Remembered over the whole run, since the player has landed and walks again by the
            // time the loop ends. 60 frames at up to 1 unit per tick cover at most 300 units, well
            // past the ledge at 100.
            fell = fell || fixture.Current() == fixture.fall;
        }
        EXPECT_GT(fixture.Position().y, 150.0f);
        EXPECT_EQ(fell, c.falls);
        // Both ways down must end exactly on the lower ground, whether the player was snapped to
        // it or fell.
        EXPECT_EQ(fixture.Position().z, 100 - c.drop);
        EXPECT_EQ(fixture.Current(), fixture.walk);
    }
}

TEST(PlayerBehaviourTest, FallFromAboveLandsOnTheGround) {
    PlayerStage f;
    f.AddGround(-5000, -5000, 5000, 5000, 0);
    PlayerGraph graph;
    graph.start.position = {0, 0, 500};
    ASSERT_NO_FATAL_FAILURE(f.Build(graph));
    f.Frames(2);
    ASSERT_EQ(f.Current(), f.fall);
    float previous = f.Position().z;
    int frames = 0;
    for (; frames < 300 && f.Current() == f.fall; ++frames) {
        f.Frame();
        // Without a jump or a bounce the height may not grow in any frame, the one of the landing
        // included.
        EXPECT_LE(f.Position().z, previous);
        previous = f.Position().z;
    }
    // With the stick at rest the fall ends in its landStill link, the idle behaviour.
    EXPECT_EQ(f.Current(), f.idle);
    EXPECT_EQ(f.Position().z, 0.0f);
    EXPECT_EQ(f.player->GetVelocity().z, 0.0f);
}

TEST(PlayerBehaviourTest, LandsOnAMovingPlatformAndRidesIt) {
    PlayerStage f;
    f.AddGround(-5000, -5000, 5000, 5000, 0);
    PlayerStage::Obstacle& platform =
        f.AddObstacle({0, 0, 100}, BoundingBox{{-200, -200, -10}, {200, 200, 0}});
    PlayerGraph graph;
    graph.start.position = {0, 0, 300};
    ASSERT_NO_FATAL_FAILURE(f.Build(graph));
    f.FramesUntilLanded(300);
    ASSERT_EQ(f.Current(), f.idle);
    EXPECT_EQ(f.Position().z, 100.0f);
    // The platform moves 4 units along +x a frame and carries the standing player.
    for (int i = 0; i < 20; ++i) {
        platform.next.position.x += 4.0f;
        f.Frame();
    }
    // After 20 frames the platform is at 80. The tolerance of 4 lets the player lag one frame of
    // movement behind, and the check for more than 60 rules out that it was left standing.
    EXPECT_NEAR(f.Position().x, platform.current.position.x, 4.0f);
    EXPECT_GT(f.Position().x, 60.0f);
    EXPECT_EQ(f.Position().z, 100.0f);
    EXPECT_EQ(f.Current(), f.idle);
    // Jumping off and landing again on it.
    f.Press(kPadCross);
    ASSERT_EQ(f.Current(), f.jump);
    f.FramesUntilLanded(300);
    EXPECT_EQ(f.Current(), f.idle);
    EXPECT_EQ(f.Position().z, 100.0f);
}

TEST(PlayerBehaviourTest, BounceSwitchesTheFallAndAddsOnlyTheUpwardSpeed) {
    PlayerStage f;
    f.AddGround(-5000, -5000, 5000, 5000, 0);
    PlayerGraph graph;
    graph.start.position = {0, 0, 2000};
    // The fall names itself as its bounce behaviour, so the switch leaves the current behaviour
    // the same and the change shows in the velocity.
    graph.fall.bounce = {kFall};
    ASSERT_NO_FATAL_FAILURE(f.Build(graph));
    f.Frames(3);
    ASSERT_EQ(f.Current(), f.fall);
    const Vector3 before = f.player->GetVelocity();
    // The sideways parts are not 0, so adding them by mistake would show in x and y.
    const Vector3 push{7.0f, 8.0f, 3.0f};
    f.player->Receive(nullptr, BounceMessage, reinterpret_cast<uintptr_t>(&push), 0);
    EXPECT_EQ(f.Current(), f.fall);
    EXPECT_FLOAT_EQ(f.player->GetVelocity().z, before.z + 3.0f);
    EXPECT_EQ(f.player->GetVelocity().x, before.x);
    EXPECT_EQ(f.player->GetVelocity().y, before.y);
}

TEST(PlayerBehaviourTest, FaceButtonsSwitchInTheirOrderAndCircleFiresItsEvent) {
    struct Case {
        uint32_t buttons;
        Entry expected;
        bool circleFired;
    };
    // Idle: cross -> jump, circle -> fall (with its event), triangle -> walk, square -> none.
    const Case cases[] = {
        {kPadCross, kJump, false},
        {kPadCircle, kFall, true},
        {kPadTriangle, kWalk, false},
        {kPadSquare, kIdle, false},
        {kPadCross | kPadCircle, kJump, false},
        {kPadCircle | kPadTriangle, kFall, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons);
        PlayerStage fixture;
        fixture.AddGround(-5000, -5000, 5000, 5000, 0);
        PlayerGraph graph;
        graph.idleBase.circle = {kFall};
        graph.idleBase.circleEvent = {kLandingEvent};
        graph.idleBase.triangle = {kWalk};
        // Square has no behaviour, and ends the rules: the deflected stick does not switch.
        fixture.devices.pad.SetStick(kCentre, c.buttons == kPadSquare ? kFullUp : kCentre);
        ASSERT_NO_FATAL_FAILURE(fixture.Build(graph));
        fixture.Press(c.buttons);
        const IMainBehaviour* expected[] = {nullptr,     nullptr,      fixture.idle, fixture.walk,
                                            fixture.run, fixture.jump, fixture.fall};
        EXPECT_EQ(fixture.Current(), expected[c.expected]);
        EXPECT_EQ(fixture.landingEvent.messages.size(), c.circleFired ? 1u : 0u);
        // A held button is an edge for one update only.
        fixture.devices.pad.buttons = c.buttons;
        fixture.Frame();
        fixture.Frame();
        EXPECT_EQ(fixture.landingEvent.messages.size(), c.circleFired ? 1u : 0u);
    }
}

TEST(PlayerBehaviourTest, RandomBehaviourPicksByRunningTotalsOnEntry) {
    PlayerStage f;
    f.AddGround(-5000, -5000, 5000, 5000, 0);
    PlayerGraph graph;
    graph.random = {{25, {kIdle}}, {25, {kWalk}}, {50, {kRun}}};
    graph.player.startBehaviour = {kRandom};
    ASSERT_NO_FATAL_FAILURE(f.Build(graph));
    struct Case {
        float x;
        Entry chosen;
    };
    // The running totals are 25, 50 and 100, and a choice takes the values below its total: 24.99
    // is still idle, while 25.0 is already the walk.
    const Case cases[] = {{0.0f, kIdle},   {24.99f, kIdle}, {25.0f, kWalk},
                          {49.99f, kWalk}, {50.0f, kRun},   {99.99f, kRun}};
    const IMainBehaviour* behaviours[] = {nullptr, nullptr, f.idle, f.walk, f.run};
    for (const Case& c : cases) {
        EXPECT_EQ(f.random->Choose(c.x), behaviours[c.chosen]) << c.x;
    }
    // The player's reset entered the random behaviour, which switched at once by the first draw.
    RandomNext replica;
    // Repeats the behaviour's own draw. The mask keeps 0 to 4095, and the factor is 100 / 4096, so
    // the largest value is about 99.98 and stays below the last total of 100.
    const float x = static_cast<float>(replica.Next() & 0xfff) * 0.0244140625f;
    EXPECT_EQ(f.Current(), f.random->Choose(x));
    EXPECT_NE(f.Current(), f.random);
}

TEST(PlayerBehaviourTest, RandomBehaviourWithoutChoicesStaysAndMutualChoicesStop) {
    {
        PlayerStage f;
        PlayerGraph graph;
        graph.random = {};
        graph.player.startBehaviour = {kRandom};
        ASSERT_NO_FATAL_FAILURE(f.Build(graph));
        EXPECT_EQ(f.random->Choose(10.0f), nullptr);
        EXPECT_EQ(f.Current(), f.random);
        // One further frame shows that the behaviour also keeps running as the current one when it
        // has nothing to switch to.
        f.Frame();
        EXPECT_EQ(f.Current(), f.random);
    }
    {
        PlayerStage f;
        PlayerGraph graph;
        // Two random behaviours that name each other with full weight would switch for ever on
        // entry. The chain has to be cut off, so Build returns with one of them current and a
        // message in the trace.
        graph.random = {{100, {kRandomOther}}};
        graph.randomOther = {{100, {kRandom}}};
        graph.player.startBehaviour = {kRandom};
        ASSERT_NO_FATAL_FAILURE(f.Build(graph));
        EXPECT_TRUE(f.Current() == f.random || f.Current() == f.randomOther);
        EXPECT_NE(f.traces.Text().find("choose each other without end"), std::string::npos);
    }
}

TEST(PlayerBehaviourTest, AimFindsTheNearestTargetWithinItsConeAhead) {
    PlayerStage f;
    f.AddGround(-5000, -5000, 5000, 5000, 0);
    PlayerGraph graph;
    graph.player.startBehaviour = {kAim};
    ASSERT_NO_FATAL_FAILURE(f.Build(graph));
    f.Frame();
    ASSERT_EQ(f.Current(), f.aim);
    // The player stands at the origin looking along +y.
    std::deque<StandingActor> targets;
    ClientDouble notAnActor;
    // Delivers a contact straight to the aim behaviour, without the collision system, so a
    // target's direction and distance alone decide.
    auto contact = [&](IRVClient* owner) {
        ContactRecord record;
        record.otherOwner = owner;
        f.aim->Receive(owner, ContactMessage, reinterpret_cast<uintptr_t>(&record), 0);
    };
    // Angles count from the player's view along +y, with positive ones towards +x. The actors live
    // in a deque, so a pointer to one stays valid while more are added.
    auto target = [&](float degrees, float distance) {
        const float radians = degrees * 3.14159265f / 180.0f;
        StandingActor& actor = targets.emplace_back();
        actor.transform.position = {distance * std::sin(radians), distance * std::cos(radians), 40.0f};
        actor.transform.rotation.SetIdentity();
        return &actor;
    };
    struct Case {
        float degrees;
        float distance;
        bool counts;
    };
    // The cone ends somewhere between 25 and 30 degrees on either side. The targets outside it are
    // nearer than those inside, so a choice by distance alone would pick a wrong one.
    const Case cases[] = {{0.0f, 1000.0f, true},  {20.0f, 800.0f, true},   {-25.0f, 900.0f, true},
                          {30.0f, 300.0f, false}, {-30.0f, 200.0f, false}, {180.0f, 100.0f, false}};
    // Alone, each target counts only within the cone.
    for (const Case& c : cases) {
        // The frame clears the result of the round before; otherwise a nearer target found earlier
        // could hide the one being checked.
        f.Frame();
        StandingActor* actor = target(c.degrees, c.distance);
        contact(actor);
        EXPECT_EQ(f.aim->GetBestTarget() == actor, c.counts) << c.degrees;
    }
    // Together, the nearest that counts wins over nearer ones outside the cone.
    f.Frame();
    for (StandingActor& actor : targets) {
        contact(&actor);
    }
    // Of the three inside the cone, at 1000, 800 and 900, the second is the nearest. Those at 300,
    // 200 and 100 are nearer still but lie outside.
    EXPECT_EQ(f.aim->GetBestTarget(), &targets[1]);
    // Owners that are not actors and targets right at the player are passed over.
    contact(&notAnActor);
    // A target at distance 0 has no direction to compare with the view, so it must not win by
    // being the nearest.
    contact(target(0.0f, 0.0f));
    EXPECT_EQ(f.aim->GetBestTarget(), &targets[1]);
    // Every update starts the search again.
    f.Frame();
    EXPECT_EQ(f.aim->GetBestTarget(), nullptr);
}

TEST(PlayerBehaviourTest, AimBoxFollowsThePlayerThroughTheLogicPassWhileAiming) {
    PlayerStage f;
    f.AddGround(-5000, -5000, 5000, 5000, 0);
    PlayerGraph graph;
    graph.player.startBehaviour = {kAim};
    graph.aimBase.stick = {kWalk};
    ASSERT_NO_FATAL_FAILURE(f.Build(graph));
    StandingActor target;
    target.transform.position = {0.0f, 1500.0f, 0.0f};
    target.transform.rotation.SetIdentity();
    const BoundingBox extent{{-50, -50, 0}, {50, 50, 100}};
    CBoxCollD box(&target.transform, &extent);
    box.SetCategory(8);
    // The mask has the same bit that the stage passes to SetStaticMask of the logic system, and
    // the contact with the aim's box depends on these settings.
    box.SetCollideMask(0x4000);
    CLogicCollDescInfo node(&box, &target);
    f.logic.Add(&node);
    f.Frame();
    f.Frame();
    EXPECT_EQ(f.aim->GetBestTarget(), &target);
    // Behind the player the box finds nothing.
    target.transform.position = {0.0f, -1500.0f, 0.0f};
    // The update of this frame drops the old target before the logic pass runs, and the pass then
    // finds nothing behind the player.
    f.Frame();
    EXPECT_EQ(f.aim->GetBestTarget(), nullptr);
    // Leaving the aim takes its box out of the logic pass.
    target.transform.position = {0.0f, 1500.0f, 0.0f};
    f.devices.pad.SetStick(kCentre, kHalfUp);
    f.Frame();
    ASSERT_EQ(f.Current(), f.walk);
    f.devices.pad.SetStick(kCentre, kCentre);
    // The target is back ahead of the player, where it was found before. That it stays unfound for
    // three frames shows that the box is gone from the pass, not that there was nothing to find.
    f.Frames(3);
    EXPECT_EQ(f.aim->GetBestTarget(), nullptr);
}

TEST(PlayerBehaviourTest, RecordsThatDoNotFitAreRefused) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int16_t typeCode;
    };
    archive::PlayerBehaviour footsteps;
    footsteps.footsteps = {{3}, {4}};
    std::vector<uint8_t> shortTable =
        archive::FallBehaviourRecord(footsteps, archive::FallBehaviour()).GetBytes();
    // The cuts are small: four bytes off a table of footsteps, four off the fixed part of the walk
    // record, and a single byte off the choices. A reader that checked just the start of a record
    // would accept them.
    shortTable.resize(shortTable.size() - 4);
    std::vector<uint8_t> shortWalk =
        archive::GrndMoveBehaviourRecord({}, {}, archive::GrndMoveBehaviour()).GetBytes();
    shortWalk.resize(grnd_move_behaviour_record::kSize - 4);
    std::vector<uint8_t> shortChoices = archive::RandomBehaviourRecord({{50, {1}}, {50, {2}}}).GetBytes();
    shortChoices.resize(shortChoices.size() - 1);
    const Case cases[] = {{"walk", shortWalk, 10004},
                          {"footstep table", shortTable, 10002},
                          {"random choices", shortChoices, 10006}};
    for (const Case& c : cases) {
        WorldObjectStage stage;
        std::string error;
        const ResourceConstruction construction = stage.Construction(c.bytes, c.typeCode, 0x00020001);
        // The class is looked up by its type code, so the records go through the builder entered
        // in the class table for that code.
        const GameClassEntry* entry = FindGameClass(c.typeCode);
        ASSERT_TRUE(entry && entry->build);
        CResourceObject* built = entry->build(construction, error);
        EXPECT_EQ(built, nullptr) << c.name;
        // A refusal has to come with a reason as well: the error starts out empty in each round
        // and must have been filled.
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

} // namespace
