/*
 * Checks how scenery, platforms, bridges, ground segments and jump pads behave over time. Objects
 * are built from archive records and driven by messages sent straight to them, while a real
 * collision system runs against test doubles for the scheduler, clock, visual and bodies. The
 * fixture holds one path, one visual and one visibility flag, which the records refer to by entry
 * number, so objects built in one test share them. Time passes for an actor only through the
 * seconds in its update message. Frame steps the physics separately, so a test first moves the
 * platform and then calls Frame to see what happens to the body on it.
 */
#include "tests/game/FlatGround.h"
#include "tests/game/PhysicBody.h"
#include "tests/game/WorldObjectStage.h"
#include "tests/support/StepTimer.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/ResourceList.h"
#include "game/front/state/GameStateHandler.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/ground/GroundSegment.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/physics/PhysicCollisionSystem.h"
#include "game/world/platform/JumpPad.h"
#include "game/world/platform/Platform.h"
#include "game/world/platform/PlatformFixed.h"
#include "game/world/platform/PlatformStatic.h"
#include "game/world/platform/PlatformStaticVisual.h"
#include "game/world/platform/SlideOutBridge.h"
#include "game/world/player/MainActor.h"
#include "game/world/scenery/Ornamental.h"
#include "game/world/scenery/OrnamentalFixed.h"
#include "game/world/scenery/OrnamentalStatic.h"
#include "game/world/scenery/OrnamentalStaticVisual.h"
#include "graphics/camera/Visual.h"
#include "graphics/transform/AnimatedValue.h"
#include "graphics/transform/Transformation.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/PlayerRecords.h"
#include "tools/archive/SceneryRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A visual that records where and at which phase it is drawn; its collision object is a flat ground.
class RecordingVisual final : public CResourceObject, public IVisual, public IVisualInstance {
public:
    struct Drawn {
        Vector3 at;
        float phase;
    };
    // The visual serves as its own instance and only counts: up here, down in Reserved2. A count
    // of 0 after an actor is destroyed shows that it gave its instance back.
    IVisualInstance* GetInstance() override {
        ++instances;
        return this;
    }
    void Reserved2(IVisualInstance*) override { --instances; }
    I3DCollisionObject* GetCollisionObject() override { return &ground; }
    int32_t GetTypeCode() const override { return 2001; }
    void Draw(const ObjectTransform& placement, int32_t, float phase) override {
        drawn.push_back({placement.position, phase});
    }
    int32_t GetKind() const override { return 0; }

    int instances = 0;
    std::vector<Drawn> drawn;
    // The surface lies at height 0 in the visual's own space, so an object posed at the path's
    // start has its ground at z 30.
    FlatGround ground{-100, -100, 100, 100, 0};
};

// Visible over the first half of the path.
class FirstHalf final : public CResourceObject, public IAnimatedBool {
public:
    // The end of the range is open: at exactly 0.5 the flag is already 0.
    int32_t Evaluate(float time) override { return time < 0.5f ? 1 : 0; }
};

// Counts the signals it is sent.
class Signalled final : public IRVClient {
public:
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVClient*>(this), {IRVUnknownId, IRVClientId});
    }
    uintptr_t Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) override {
        // Other messages, and signals with another p1, are ignored, so the count isn't raised by
        // unrelated traffic.
        if (message == SignalMessage && p1 == 2) {
            ++signals;
        }
        return 0;
    }
    int signals = 0;
};

// Records the launches it is given.
class Toucher final : public IRVClient {
public:
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVClient*>(this), {IRVUnknownId, IRVClientId});
    }
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t) override {
        if (message == BounceMessage) {
            // The bounce names the touching client itself as the sender, not the pad. The vector
            // behind p1 is copied during the call, so the list doesn't depend on how long the
            // sender keeps it.
            EXPECT_EQ(sender, this);
            launches.push_back(*reinterpret_cast<const Vector3*>(p1));
        }
        return 0;
    }
    std::vector<Vector3> launches;
};

// These numbers follow the order in which the fixture's constructor adds entries to the stage.
// Adding something before them there would make the records refer to the wrong objects.
constexpr archive::Reference kPath{1};
constexpr archive::Reference kVisual{2};
constexpr archive::Reference kVisibility{3};

// Entries: 1 a path along x from (0, 0, 30) to (100, 0, 30), 2 a recording visual, 3 a visibility flag.
// The physic collision system is the real one, stepped by Frame.
class SceneryTest : public ::testing::Test {
protected:
    SceneryTest() {
        // The components are registered before anything is built, because an actor puts itself
        // into the scheduler during Build; the tests read scheduler.infos right after it.
        RegisterComponent(ActorManagerId, &scheduler, 10);
        clock.SetFrameTicks(30);
        RegisterComponent(GameTimerId, &clock, 1);
        RegisterComponent(PhysicCollisionSystemId, &physics, 2);
        physics.Receive(nullptr, SystemStartMessage, 0, 0);
        floorElement.descriptor = &floor.descriptor;
        physics.Add(&floorElement);
        // Takes entry 0, so that the path, the visual and the flag get 1, 2 and 3.
        stage.Add(nullptr);
        // With 100 units along x, a path phase p puts an object at x = 100 * p: phase 0.25 is x
        // 25. The expected positions in the tests rest on this.
        stage.AddTransformation(archive::TransformPosRecord({}, {{{0, 0, 30}, {100, 0, 30}}}),
                                TransformPosTypeId);
        stage.Add(&visual);
        stage.Add(&visibility);
    }

    template <typename T>
    T* Build(const archive::RecordBuilder& record) {
        // Objects built here share one id, 0x00050006, which the first test expects to find again
        // in the scheduler's entry.
        return stage.Build<T>(record, 0, 0x00050006);
    }
    static void Send(IRVClient* actor, uint32_t message, float seconds = 0.0f) {
        // The message carries the address of the seconds parameter, which exists only until this
        // call returns. Messages that need no time get a pointer to 0.
        actor->Receive(nullptr, message, reinterpret_cast<uintptr_t>(&seconds), 0);
    }
    // Steps the collision system alone. Actors get no update from it, and no time is passed along.
    void Frame() { physics.Receive(nullptr, ActorUpdateMessage, 0, 0); }

    // A path time of 0 leaves the object at the path's start. The default animation of 2 seconds
    // gives phase 0.5 after one second, which tells it apart from the path phase of the 4-second
    // paths used below.
    static archive::Scenery Moving(float pathSeconds, float animationSeconds = 2.0f) {
        archive::Scenery scenery;
        scenery.path = kPath;
        scenery.visual = kVisual;
        scenery.pathSeconds = pathSeconds;
        scenery.animationSeconds = animationSeconds;
        return scenery;
    }
    static archive::PlatformBoxData Box(int32_t kind = 0, bool carryOverWrap = false) {
        archive::PlatformBoxData box;
        box.kind = kind;
        // A slab of 40 by 40 whose top is at the pose's height, so a platform on the path carries
        // bodies at z 30. Around a platform at x 0 it reaches from -20 to 20, which leaves room
        // for a body at x 3.
        box.min = {-20, -20, -10};
        box.max = {20, 20, 0};
        box.surface.walkable = 1;
        box.carryOverWrap = carryOverWrap;
        return box;
    }

    // Members are destroyed in reverse order: the stage goes first, while the visual, the physics
    // and the scheduler still exist, and the reset goes last. Keep this order when adding members.
    EngineResetScope reset;
    ActorManagerDouble scheduler;
    StepTimer clock;
    CPhysicCollisionSystem physics;
    FlatGround floor{-200, -200, 200, 200, 0};
    CPhysicCollDElement floorElement;
    RecordingVisual visual;
    FirstHalf visibility;
    WorldObjectStage stage;
};

TEST_F(SceneryTest, OrnamentFollowsItsPathAndLoopsWithItsAnimation) {
    auto* ornament = Build<COrnamental>(archive::OrnamentalRecord(Moving(4.0f)));
    EXPECT_EQ(ornament->GetKind(), ActorKind::Ornamental);
    ASSERT_EQ(scheduler.infos.back()->client, ornament);
    EXPECT_EQ(scheduler.infos.back()->flags, kClientWantsUpdate | kClientWantsDraw);
    EXPECT_EQ(scheduler.infos.back()->id, 0x00050006u);
    EXPECT_NEAR(ornament->GetTransform()->position.x, 0.0f, 1e-3f);
    Send(ornament, ActorUpdateMessage, 1.0f);
    EXPECT_NEAR(ornament->GetTransform()->position.x, 25.0f, 1e-3f);
    // Four more seconds are one whole turn of the path: 5 / 4 = 1.25 wraps to 0.25, so x is 25
    // again. The 2-second animation has made 5 / 2 = 2.5 turns, hence the phase of 0.5 in the
    // draw.
    Send(ornament, ActorUpdateMessage, 4.0f);
    EXPECT_NEAR(ornament->GetTransform()->position.x, 25.0f, 1e-3f);
    Send(ornament, ActorDrawMessage);
    ASSERT_EQ(visual.drawn.size(), 1u);
    EXPECT_NEAR(visual.drawn[0].phase, 0.5f, 1e-5f);
    EXPECT_NEAR(visual.drawn[0].at.x, 25.0f, 1e-3f);
}

TEST_F(SceneryTest, EachClassPlacesAndDrawsAsItsKindSays) {
    struct Case {
        const char* name;
        CSceneryActor* actor;
        float x;     // after 1 second of a 4-second path
        float phase; // drawn with a 2-second animation
    };
    const archive::Scenery scenery = Moving(4.0f);
    // The cases cover the combinations of moving and animating: the fixed ornament only animates,
    // the static one does neither, the static visual one only moves. The last is a plain ornament
    // with a path time of 0, which stands still but still animates.
    const Case cases[] = {
        {"fixed", Build<COrnamentalFixed>(archive::OrnamentalFixedRecord(scenery)), 0.0f, 0.5f},
        {"static", Build<COrnamentalStatic>(archive::OrnamentalStaticRecord(scenery)), 0.0f, 0.0f},
        {"static visual", Build<COrnamentalStaticVisual>(archive::OrnamentalStaticVisualRecord(scenery)),
         25.0f, 0.0f},
        {"still path", Build<COrnamental>(archive::OrnamentalRecord(Moving(0.0f))), 0.0f, 0.5f},
    };
    for (const Case& c : cases) {
        // All the cases draw through the one shared visual, so its list is emptied to count this
        // actor's draw alone.
        visual.drawn.clear();
        Send(c.actor, ActorUpdateMessage, 1.0f);
        Send(c.actor, ActorDrawMessage);
        EXPECT_NEAR(c.actor->GetTransform()->position.x, c.x, 1e-3f) << c.name;
        ASSERT_EQ(visual.drawn.size(), 1u) << c.name;
        EXPECT_NEAR(visual.drawn[0].phase, c.phase, 1e-5f) << c.name;
    }
}

TEST_F(SceneryTest, VisibilityFlagHidesOverPartOfThePath) {
    archive::Scenery scenery = Moving(4.0f);
    scenery.visibility = kVisibility;
    auto* ornament = Build<COrnamentalStaticVisual>(archive::OrnamentalStaticVisualRecord(scenery));
    std::vector<size_t> drawnAfter;
    for (int second = 0; second < 8; ++second) {
        // Drawing comes before the update, so the first entry belongs to phase 0. The list holds
        // running totals: a number that repeats means that the draw was hidden.
        Send(ornament, ActorDrawMessage);
        drawnAfter.push_back(visual.drawn.size());
        Send(ornament, ActorUpdateMessage, 1.0f);
    }
    // Phases 0, 0.25 shown, 0.5, 0.75, 1 hidden (a ramp wraps only past its end), then 0.25 again.
    EXPECT_EQ(drawnAfter, (std::vector<size_t>{1, 2, 2, 2, 2, 3, 3, 3}));
}

TEST_F(SceneryTest, OwnedOrnamentIsLeftToItsOwnerAndReleasesItsInstance) {
    archive::Scenery owned = Moving(4.0f);
    // With an owner in the record, the ornament doesn't enter itself into the scheduler. It still
    // takes an instance of its visual, which it must return when destroyed.
    owned.owner = kVisual.Encode();
    auto* ornament = Build<COrnamental>(archive::OrnamentalRecord(owned));
    EXPECT_EQ(scheduler.clients.count(ornament), 0u);
    EXPECT_EQ(visual.instances, 1);
    stage.Destroy(ornament);
    EXPECT_EQ(visual.instances, 0);
}

TEST_F(SceneryTest, CorrectionDetachesTheOrnamentFromItsPath) {
    archive::Scenery scenery = Moving(4.0f);
    scenery.mass = 2.0f;
    auto* ornament = Build<COrnamental>(archive::OrnamentalRecord(scenery));
    Send(ornament, ActorWakeMessage);
    Send(ornament, ActorUpdateMessage, 1.0f);
    // The vector acts as a force: 4000 / mass 2 = 2000 upwards, which equals the downward
    // acceleration of 2000 and leaves a net of 0.
    const Vector3 lift{0.0f, 0.0f, 4000.0f};
    ornament->Receive(nullptr, MechanicsCorrectionMessage, reinterpret_cast<uintptr_t>(&lift), 0);
    EXPECT_TRUE(ornament->IsDetached());
    // The correction cancels the weight: one step moves nothing.
    Send(ornament, MechanicsIntegrateMessage, 0.1f);
    EXPECT_NEAR(ornament->GetTransform()->position.z, 30.0f, 1e-4f);
    // Then the weight alone: v = -2000 * 0.1, z -= 20.
    Send(ornament, MechanicsIntegrateMessage, 0.1f);
    // The correction counted for one step only. The velocity is changed before the position, so
    // the new -200 applies to the whole 0.1 seconds and z falls by 20, from 30 to 10.
    EXPECT_NEAR(ornament->GetVelocity().z, -200.0f, 1e-3f);
    EXPECT_NEAR(ornament->GetTransform()->position.z, 10.0f, 1e-3f);
    // Updates no longer put it back on the path, but its animation still plays.
    Send(ornament, ActorUpdateMessage, 1.0f);
    // On the path it would now be at x 50; x 25 is where the correction detached it. The animation
    // has run 2 of its 2 seconds and reads 1, not 0, since it wraps only past the end.
    EXPECT_NEAR(ornament->GetTransform()->position.x, 25.0f, 1e-3f);
    EXPECT_NEAR(ornament->GetAnimationPhase(), 1.0f, 1e-5f);
}

TEST_F(SceneryTest, PlatformCarriesABodyOnlyWhileActive) {
    auto* platform = Build<CPlatform>(archive::PlatformRecord(Moving(10.0f), Box()));
    PhysicBody body({3, 0, 30});
    physics.Add(&body.element);
    Frame();
    EXPECT_EQ(body.state.support, nullptr);

    Send(platform, ActorActivateMessage);
    // The frame without support may have moved the body, so both positions are put back on the
    // platform's top before the next attempt.
    body.current = body.wanted = {3, 0, 30};
    Frame();
    ASSERT_EQ(body.state.support, platform->GetBox().GetDescriptor());
    EXPECT_EQ(body.state.surface, &platform->GetBox().GetSurface());
    // One second of a 10-second path moves the platform by 10. The body already rests on it from
    // the previous frame, so the next Frame takes it from x 3 to 13.
    Send(platform, ActorUpdateMessage, 1.0f);
    Frame();
    EXPECT_NEAR(body.current.x, 13.0f, 1e-3f);
    EXPECT_NEAR(body.current.z, 30.0f, 1e-3f);

    Send(platform, ActorDeactivateMessage);
    Frame();
    // Only the platform is ruled out as support; the body may have come to rest on something else.
    EXPECT_NE(body.state.support, platform->GetBox().GetDescriptor());
}

TEST_F(SceneryTest, PathWrapCarriesTheBodyBackOnlyWithTheFlag) {
    for (const bool carryOverWrap : {false, true}) {
        auto* platform = Build<CPlatform>(archive::PlatformRecord(Moving(10.0f), Box(0, carryOverWrap)));
        Send(platform, ActorActivateMessage);
        // Phase 0.9 puts the platform at x 90. The body is created after this move, at x 93, so
        // that it starts on the slab 3 units from its centre.
        Send(platform, ActorUpdateMessage, 9.0f);
        PhysicBody body({93, 0, 30});
        physics.Add(&body.element);
        Frame();
        ASSERT_EQ(body.state.support, platform->GetBox().GetDescriptor());
        // From phase 0.9 over the end to 0.1: back near the path's start.
        Send(platform, ActorUpdateMessage, 2.0f);
        EXPECT_NEAR(platform->GetTransform()->position.x, 10.0f, 1e-3f);
        Frame();
        // The wrap moves the platform from 90 to 10, a step of -80. With the flag the body
        // follows, 93 - 80 = 13; without it the jump is left out and the body stays at 93.
        EXPECT_NEAR(body.current.x, carryOverWrap ? 13.0f : 93.0f, 1e-3f) << carryOverWrap;
        // The body lives only for this pass, so its element has to leave the physics first. The
        // platform stays in the stage and is deactivated so that it isn't solid in the next pass.
        physics.Remove(&body.element);
        Send(platform, ActorDeactivateMessage);
    }
}

TEST_F(SceneryTest, PlatformsThatDoNotMoveNeverCarry) {
    const archive::Scenery scenery = Moving(10.0f);
    CSceneryActor* fixed = Build<CPlatformFixed>(archive::PlatformFixedRecord(scenery, Box(1)));
    CSceneryActor* still = Build<CPlatformStatic>(archive::PlatformStaticRecord(scenery, Box()));
    // This one does follow its path and serves as the counterexample: its box must show a movement
    // where the other two show none.
    auto* moving = Build<CPlatformStaticVisual>(archive::PlatformStaticVisualRecord(scenery, Box()));
    EXPECT_EQ(fixed->GetKind(), ActorKind::PlatformFixed);
    EXPECT_EQ(still->GetKind(), ActorKind::PlatformStatic);
    for (CSceneryActor* platform : {fixed, still, static_cast<CSceneryActor*>(moving)}) {
        Send(platform, ActorUpdateMessage, 1.0f);
    }
    for (CPlatformBox* box : {&static_cast<CPlatformFixed*>(fixed)->GetBox(),
                              &static_cast<CPlatformStatic*>(still)->GetBox(), &moving->GetBox()}) {
        Vector3 now;
        Vector3 before;
        box->GetDescriptor()->GetPosition(now);
        box->GetDescriptor()->GetCurrentPosition(before);
        // The difference between the two positions is the platform's movement in the last update.
        // GetCurrentPosition gives the earlier one, despite its name. One second of the 10-second
        // path makes 10 for the moving platform and 0 for the others.
        EXPECT_NEAR(now.x - before.x, box == &moving->GetBox() ? 10.0f : 0.0f, 1e-3f);
    }
}

TEST_F(SceneryTest, BridgeExtendsOnTriggersAndRetractsAfterItsWaits) {
    archive::Bridge bridge;
    bridge.segments = 3;
    archive::PlatformBoxData segment = Box();
    // Each segment is 20 long in y, so the extent's max.y is 20 times the segments out, and one
    // full slide moves the end by 20.
    segment.min = {-10, 0, -5};
    segment.max = {10, 20, 0};
    auto* deck = Build<CSlideOutBridge>(archive::SlideOutBridgeRecord(Moving(0.0f), segment, bridge));
    Signalled trigger;
    auto step = [&](float seconds) { Send(deck, ActorUpdateMessage, seconds); };
    auto end = [&] { return deck->GetEndPlacement().position.y; };
    EXPECT_EQ(deck->GetSegmentsOut(), 1);

    deck->Receive(&trigger, TriggerMessage, 0, 0);
    EXPECT_EQ(deck->GetState(), CSlideOutBridge::SlidingOut);
    // The new segment counts as out as soon as its slide begins, and the signal to the trigger is
    // sent at once as well.
    EXPECT_EQ(deck->GetSegmentsOut(), 2);
    EXPECT_EQ(trigger.signals, 1);
    step(0.5f);
    EXPECT_NEAR(end(), -10.0f, 1e-3f); // the base's -y axis, half a segment out
    // The box already covers both segments, 2 * 20 = 40, though the second is only half out.
    EXPECT_FLOAT_EQ(deck->GetBox().GetExtent().max.y, 40.0f);
    // The slide takes one second. The total of 1.1 runs past it, and the end stops at -20 rather
    // than going on to -22.
    step(0.6f);
    EXPECT_EQ(deck->GetState(), CSlideOutBridge::Resting);
    EXPECT_NEAR(end(), -20.0f, 1e-3f);

    // The last segment sends no signal; triggers while all are out only postpone the slide-in.
    deck->Receive(&trigger, TriggerMessage, 0, 0);
    EXPECT_EQ(deck->GetSegmentsOut(), 3);
    EXPECT_EQ(trigger.signals, 1);
    step(1.1f);
    // Three of the four seconds of the wait pass before the trigger starts it afresh. Three more
    // are still too few, and the next 1.1 make 4.1. Without that trigger the bridge would have
    // waited 6 seconds by the check for Resting and would already be sliding in.
    step(3.0f);
    deck->Receive(&trigger, TriggerMessage, 0, 0);
    step(3.0f);
    EXPECT_EQ(deck->GetState(), CSlideOutBridge::Resting);
    step(1.1f);
    EXPECT_EQ(deck->GetState(), CSlideOutBridge::SlidingIn);
    EXPECT_EQ(trigger.signals, 2);

    // One segment per slide-in time, never below one.
    step(1.1f);
    EXPECT_EQ(deck->GetSegmentsOut(), 2);
    EXPECT_EQ(deck->GetState(), CSlideOutBridge::SlidingIn);
    // A trigger while sliding in slides out again with one more segment.
    deck->Receive(&trigger, TriggerMessage, 0, 0);
    EXPECT_EQ(deck->GetSegmentsOut(), 3);
    EXPECT_EQ(deck->GetState(), CSlideOutBridge::SlidingOut);
    // This ends the slide out, and the 4.1 seconds that follow outlast the full wait. Of the four
    // steps in the loop, two bring the count from 3 to 2 and then to 1; the rest show that it
    // stops there.
    step(1.1f);
    step(4.1f);
    for (int i = 0; i < 4; ++i) {
        step(1.1f);
    }
    EXPECT_EQ(deck->GetSegmentsOut(), 1);
    EXPECT_EQ(deck->GetState(), CSlideOutBridge::Resting);
    EXPECT_NEAR(end(), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(deck->GetBox().GetExtent().max.y, 20.0f);
}

TEST_F(SceneryTest, BridgeOfOneSegmentNeverMoves) {
    // Zero and negative counts behave like a single segment: one is out from the start, and a
    // trigger neither moves the bridge nor gets a signal.
    for (const int32_t segments : {1, 0, -4}) {
        archive::Bridge bridge;
        bridge.segments = segments;
        auto* deck = Build<CSlideOutBridge>(archive::SlideOutBridgeRecord(Moving(0.0f), Box(), bridge));
        Signalled trigger;
        deck->Receive(&trigger, TriggerMessage, 0, 0);
        Send(deck, ActorUpdateMessage, 1.0f);
        EXPECT_EQ(deck->GetSegmentsOut(), 1) << segments;
        EXPECT_EQ(deck->GetState(), CSlideOutBridge::Resting) << segments;
        EXPECT_EQ(trigger.signals, 0) << segments;
    }
}

TEST_F(SceneryTest, BridgeWaitsFollowTheDifficultyUnlessItsPairIsEmpty) {
    CGameStateHandler state;
    RegisterComponent(GameStateHandlerId, &state, 3);
    archive::Bridge bridge;
    // One pair per difficulty, the wait when partly out first and the wait when all are out
    // second. The middle pair begins with 0 and is ignored as a whole: difficulty 1 gets 2 and 4,
    // and the 9 isn't used either.
    bridge.difficultyWaits = {{{0.5f, 0.75f}, {0.0f, 9.0f}, {3.0f, 6.0f}}};
    struct Case {
        uint16_t difficulty;
        float partlyOut;
        float allOut;
    };
    for (const Case c : {Case{0, 0.5f, 0.75f}, Case{1, 2.0f, 4.0f}, Case{2, 3.0f, 6.0f}}) {
        // The difficulty is set before the deck is built, and each difficulty gets a deck of its
        // own.
        state.SetDifficulty(c.difficulty);
        auto* deck = Build<CSlideOutBridge>(archive::SlideOutBridgeRecord(Moving(0.0f), Box(), bridge));
        EXPECT_FLOAT_EQ(deck->GetPartlyOutWait(), c.partlyOut) << c.difficulty;
        EXPECT_FLOAT_EQ(deck->GetAllOutWait(), c.allOut) << c.difficulty;
    }
}

TEST_F(SceneryTest, GroundSegmentStaysInTheGroundSetUntilItGoes) {
    // The fixture's floor is taken out so that the count of 1 below can only be the segment, and 0
    // after its destruction means that it removed itself.
    physics.Remove(&floorElement);
    archive::Scenery scenery = Moving(0.0f);
    archive::GroundSurfaceData surface;
    surface.walkable = 1;
    auto* segment = Build<CGroundSegment>(archive::GroundSegmentRecord(scenery, surface));
    EXPECT_EQ(segment->GetKind(), ActorKind::GroundSegment);
    EXPECT_EQ(physics.GetGround().GetCount(), 1);
    // The addresses are compared: the tree refers to the segment's own surfaces, not to copies of
    // them.
    EXPECT_EQ(segment->GetQuadTree().GetSurface(19), &segment->GetSurface(19));
    EXPECT_EQ(segment->GetSurface(0).character, nullptr);
    PhysicBody body({0, 0, 35});
    physics.Add(&body.element);
    Frame();
    // The visual's ground at height 0 is raised by the pose's z of 30. The body starts above it at
    // 35 and finds that height, not its own.
    EXPECT_NEAR(body.state.groundZ, 30.0f, 1e-3f);
    physics.Remove(&body.element);
    stage.Destroy(segment);
    EXPECT_EQ(physics.GetGround().GetCount(), 0);
}

// Four part sets of half a second, part 0 a 40-unit square slab under the pose, part 1 a box above it.
archive::JumpPad Pad() {
    archive::JumpPad pad;
    pad.pose = kPath;
    pad.launchSpeed = 1500.0f;
    pad.character.partCount = 2;
    for (int set = 0; set < 4; ++set) {
        archive::PartSetData data;
        // The half second sets the timing of the jump pad tests: 0.3 seconds leave the pad
        // charging, 0.6 are enough to finish.
        data.duration = 0.5f;
        // The slab's top is at the pose's height, z 30 on the path, where the test of the solid
        // box places its body.
        data.parts.push_back({{}, {}, 0, 0, archive::Box{{-20, -20, -10}, {20, 20, 0}}});
        data.parts.push_back({{}, {}, 0, 0, archive::Box{{-20, -20, 0}, {20, 20, 5}}});
        pad.character.sets.push_back(data);
    }
    return pad;
}

TEST_F(SceneryTest, JumpPadChargesOnATouchAndThrowsOnTheNext) {
    auto* pad = Build<CJumpPad>(archive::JumpPadRecord(Pad()));
    EXPECT_EQ(scheduler.infos.back()->flags, kClientWantsUpdate | kClientWantsPostUpdate | kClientWantsDraw);
    Toucher toucher;
    // One frame: update, then the contacts, then the post-update.
    auto frame = [&](float seconds, bool touch) {
        Send(pad, ActorUpdateMessage, seconds);
        if (touch) {
            ContactRecord contact{};
            pad->Receive(&toucher, ContactMessage, reinterpret_cast<uintptr_t>(&contact), 0);
        }
        // The post-update comes last because the pad decides there what the frame's contacts lead
        // to; it needs to know whether one arrived at all.
        Send(pad, ActorPostUpdateMessage);
    };
    Send(pad, ActorWakeMessage);
    frame(0.1f, true);
    EXPECT_EQ(pad->GetState(), CJumpPad::Charging);
    frame(0.3f, false);
    EXPECT_EQ(pad->GetState(), CJumpPad::Charging);
    EXPECT_TRUE(toucher.launches.empty());
    // 0.3 + 0.3 = 0.6 passes the half second of charging. The touch in this same frame doesn't
    // throw yet; that takes a touch in a later frame, when the pad is already charged.
    frame(0.3f, true);
    EXPECT_EQ(pad->GetState(), CJumpPad::Charged);
    // A frame without a touch: back to idle, to be charged again.
    frame(0.1f, false);
    EXPECT_EQ(pad->GetState(), CJumpPad::Idle);
    frame(0.1f, true);
    frame(0.6f, true);
    ASSERT_EQ(pad->GetState(), CJumpPad::Charged);
    frame(0.1f, true);
    EXPECT_EQ(pad->GetState(), CJumpPad::Launching);
    ASSERT_EQ(toucher.launches.size(), 1u);
    EXPECT_FLOAT_EQ(toucher.launches[0].z, 1500.0f);
    EXPECT_FLOAT_EQ(toucher.launches[0].x, 0.0f);
    // The launch outlasts its half second and the pad goes idle. The touch in this frame neither
    // throws a second time nor starts a new charge.
    frame(0.6f, true);
    EXPECT_EQ(pad->GetState(), CJumpPad::Idle);
    EXPECT_EQ(toucher.launches.size(), 1u);
}

// The pad throws a player only while it is off its ground.
TEST_F(SceneryTest, JumpPadThrowsNoPlayerThatStandsOnItsGround) {
    auto* pad = Build<CJumpPad>(archive::JumpPadRecord(Pad()));
    archive::MainActor record;
    record.startTransformation = kPath;
    record.character.partCount = 1;
    record.character.sets.resize(1);
    record.character.sets[0].parts.resize(1);
    auto* player = Build<CMainActor>(archive::MainActorRecord(record));
    ASSERT_TRUE(pad && player);
    auto touch = [&](float seconds) {
        Send(pad, ActorUpdateMessage, seconds);
        ContactRecord contact{};
        pad->Receive(player, ContactMessage, reinterpret_cast<uintptr_t>(&contact), 0);
        Send(pad, ActorPostUpdateMessage);
    };
    Send(pad, ActorWakeMessage);
    touch(0.1f);
    touch(0.6f);
    ASSERT_EQ(pad->GetState(), CJumpPad::Charged);
    ASSERT_EQ(player->IsOnGround(), 1);
    // The player touches the charged pad but stands on the ground, so nothing is thrown. The touch
    // does keep the charge: a frame without one would have sent the pad back to idle.
    touch(0.1f);
    EXPECT_EQ(pad->GetState(), CJumpPad::Charged);
    // One unit of height is enough for the pad to take the player as off its ground, and the same
    // touch now launches.
    player->GetPosition().z += 1.0f;
    touch(0.1f);
    EXPECT_EQ(pad->GetState(), CJumpPad::Launching);
}

TEST_F(SceneryTest, JumpPadIsSolidOnlyWhileActive) {
    auto* pad = Build<CJumpPad>(archive::JumpPadRecord(Pad()));
    Send(pad, ActorWakeMessage);
    PhysicBody body({3, 0, 30});
    physics.Add(&body.element);
    // Waking the pad doesn't make it solid; the body gets its support only after the activation
    // below.
    Frame();
    EXPECT_EQ(body.state.support, nullptr);
    Send(pad, ActorActivateMessage);
    // The first frame may have moved the body, so it is set on the slab's top again.
    body.current = body.wanted = {3, 0, 30};
    Frame();
    EXPECT_EQ(body.state.support, &pad->GetSolidBox());
    Send(pad, ActorDeactivateMessage);
    Frame();
    EXPECT_NE(body.state.support, &pad->GetSolidBox());
    physics.Remove(&body.element);
}

TEST_F(SceneryTest, ShortRecordsAreRefused) {
    struct Case {
        const char* name;
        archive::RecordBuilder record;
        // A plain function pointer. The lambdas below capture nothing and so convert to it, which
        // lets one table call the static Build of unrelated classes.
        CResourceObject* (*build)(const ResourceConstruction&, std::string&);
    };
    const archive::Scenery scenery = Moving(1.0f);
    const Case cases[] = {
        {"ornamental", archive::OrnamentalRecord(scenery),
         [](auto& c, auto& e) -> CResourceObject* { return COrnamental::Build(c, e); }},
        {"platform", archive::PlatformRecord(scenery, Box()),
         [](auto& c, auto& e) -> CResourceObject* { return CPlatform::Build(c, e); }},
        {"bridge", archive::SlideOutBridgeRecord(scenery, Box(), {}),
         [](auto& c, auto& e) -> CResourceObject* { return CSlideOutBridge::Build(c, e); }},
        {"ground", archive::GroundSegmentRecord(scenery, {}),
         [](auto& c, auto& e) -> CResourceObject* { return CGroundSegment::Build(c, e); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = c.record.GetBytes();
        // A single missing byte at the end is the smallest possible shortage, so a reader that
        // checks only the beginning of its record would fail here. The refusal has two parts: no
        // object and a text in error.
        bytes.pop_back();
        const ResourceConstruction construction = stage.Construction(std::move(bytes), 0, 1);
        std::string error;
        EXPECT_EQ(c.build(construction, error), nullptr) << c.name;
        EXPECT_NE(error, "") << c.name;
    }
}

} // namespace
