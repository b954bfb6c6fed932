/*
 * Builds state machines from archive records and drives them by messages, then checks the state
 * they are in and what reached the doubles around them. The fixture registers the doubles as
 * engine components and fills the stage first, because records name their path, visual, sample and
 * listener by entry number. A test lists its states, turns them into an object with Record and
 * Build, and moves it with Update and Signal. Time reaches the object through the seconds given to
 * Update, so phases and timeouts can be worked out by hand. Building already enters state 0,
 * before the first update.
 */
#include "tests/game/PhysicsDouble.h"
#include "tests/game/RecordingDoubles.h"
#include "tests/game/RelayClient.h"
#include "tests/game/WorldObjectStage.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "devices/sound/SampleDescriptor.h"
#include "game/front/state/GameStateHandler.h"
#include "game/world/collision/LogicCollDescInfo.h"
#include "game/world/collision/LogicCollisionSystem.h"
#include "game/world/message/GameMessages.h"
#include "game/world/stateactor/StateVisual.h"
#include "game/world/stateactor/StateVisualRecord.h"
#include "graphics/camera/Visual.h"
#include "graphics/transform/AnimatedValue.h"
#include "graphics/transform/TransformationRecord.h"
#include "platform/TraceSink.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/StateActorRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using archive::StateVisualState;

// Keeps the nodes that are listed with it.
class LogicDouble final : public IRVLogicCollisionSystem {
public:
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVLogicCollisionSystem*>(this),
                               {IRVUnknownId, IRVClientId, IRVLogicCollisionSystemId});
    }
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    int32_t Register(IRVClient*, int32_t) override { return 1; }
    int32_t Unregister(IRVClient*) override { return 0; }
    uintptr_t Broadcast(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    // The set holds a node once however often it is added, and erasing a node that is not listed
    // does nothing, so the size is the number of distinct nodes listed at that moment.
    void Add(CLogicCollDescInfo* node) override { nodes.insert(node); }
    void Remove(CLogicCollDescInfo* node) override { nodes.erase(node); }
    void SetStaticMask(uint32_t) override {}

    std::set<CLogicCollDescInfo*> nodes;
};

// Records the phases it is drawn at.
class PhaseVisual final : public CResourceObject, public IVisual, public IVisualInstance {
public:
    // One object serves as both the visual and its instance, so the phases drawn end up in the
    // object that the fixture holds.
    IVisualInstance* GetInstance() override { return this; }
    void Reserved2(IVisualInstance*) override {}
    I3DCollisionObject* GetCollisionObject() override { return nullptr; }
    int32_t GetTypeCode() const override { return 0; }
    void Draw(const ObjectTransform&, int32_t, float phase) override { phases.push_back(phase); }
    int32_t GetKind() const override { return 0; }

    std::vector<float> phases;
};

// Visible below the middle of the placement path.
class FirstHalfVisible final : public CResourceObject, public IAnimatedBool {
public:
    // The middle itself is already hidden: 0.25 gives 1, 0.5 gives 0.
    int32_t Evaluate(float time) override { return time < 0.5f ? 1 : 0; }
};

// These numbers follow the order of the Add calls in the fixture's constructor, which fills entry
// 0 with null first. Reordering those calls means renumbering here; an entry that a test adds
// itself comes next, at 6.
constexpr archive::Reference kPath{1};
constexpr archive::Reference kVisual{2};
constexpr archive::Reference kSample{3};
constexpr archive::Reference kVisibility{4};
constexpr archive::Reference kListener{5};

// Leaves the starting phases at their default, which keeps the phase a ramp already has. A test
// that needs a ramp to restart on entry sets visualPhase or placementPhase to 0 itself. A negative
// duration runs the ramp backwards.
StateVisualState Running(float visualDuration, float placementDuration) {
    StateVisualState state;
    state.visualRuns = 1;
    state.placementRuns = 1;
    state.visualDuration = visualDuration;
    state.placementDuration = placementDuration;
    return state;
}

// Entries: 1 a path along x from (0, 0, 0) to (100, 0, 0), 2 a visual, 3 a sample, 4 a visibility flag,
// 5 a listener.
class StateVisualTest : public ::testing::Test {
protected:
    // The components are registered before the stage gets its entries and before a test builds an
    // object, so that an object finds the doubles in the component table from its first state
    // entry on.
    StateVisualTest() {
        RegisterComponent(ActorManagerId, &actors, 6);
        RegisterComponent(LogicCollisionSystemId, &logic, 15);
        RegisterComponent(PhysicCollisionSystemId, &physics, 15);
        RegisterComponent(GameStateHandlerId, &gameState, 15);
        RegisterComponent(SFXManagerId, &sounds, 5);
        stage.Add(nullptr);
        // With a straight path of length 100 the x position is the placement phase times 100, so
        // phase 0.5 stands at x = 50.
        stage.AddTransformation(archive::TransformPosRecord({}, {{{0, 0, 0}, {100, 0, 0}}}),
                                TransformPosTypeId);
        stage.Add(&visual);
        stage.Add(&sample);
        stage.Add(&visibility);
        stage.Add(&listener);
    }

    // The first state in the list is state 0, the one the object starts in, and targets in
    // signals, timeouts and redirects are indices into this list. Category, collide mask, body
    // kind and visibility stay at their defaults; tests that need them set them on the returned
    // record before Build.
    archive::StateVisual Record(std::vector<StateVisualState> states) {
        archive::StateVisual record;
        record.placement = kPath;
        record.extent = {{-10, -10, 0}, {10, 10, 5}};
        record.states = std::move(states);
        return record;
    }
    CStateVisual* Build(const archive::StateVisual& record) {
        return stage.Build<CStateVisual>(archive::StateVisualRecord(record), state_visual_record::kClassId);
    }
    static void Update(CStateVisual* object, float seconds) {
        // The message carries the address of the frame time, not its value. The address is that of
        // this function's own parameter, so it holds for the duration of the call.
        object->Receive(nullptr, ActorUpdateMessage, reinterpret_cast<uintptr_t>(&seconds), 0);
    }
    static void Signal(CStateVisual* object, uint32_t value) {
        // Unlike the frame time, the signal value travels in the parameter itself and is compared
        // with the first number of a state's signal pairs; the second number is the state to
        // enter.
        object->Receive(nullptr, SignalMessage, value, 0);
    }

    // Members are destroyed in reverse order, so the position of the first and last one matters:
    // the stage goes first, while the doubles are still alive, and the reset scope goes after all
    // of them.
    EngineResetScope reset;
    ActorManagerDouble actors;
    LogicDouble logic;
    PhysicsDouble physics;
    CGameStateHandler gameState;
    SoundManagerDouble sounds;
    PhaseVisual visual;
    CSampleDescriptor sample{SoundParams{}};
    FirstHalfVisible visibility;
    RecordingActor listener;
    platform::TraceCapture traces;
    WorldObjectStage stage;
};

// A state counts its entries and passes the one that reaches the limit on to its redirect state.
// With the limit 2, the first visit enters state 1, the second goes to state 2 instead, and the
// third enters state 1 again, which shows that the count starts over after a redirect.
TEST_F(StateVisualTest, RedirectsAtTheLimitOfTheDifficulty) {
    StateVisualState home;
    home.signals = {{1, 1}};
    StateVisualState limited;
    limited.signals = {{2, 0}};
    // There is one limit per difficulty. The test leaves the difficulty alone, and the expected
    // order 1, 2, 1 matches the first limit, 2; a limit of 3 would give 1, 1, 2.
    limited.visitLimits = {2, 3, 3};
    limited.redirect = 2;
    StateVisualState redirected;
    redirected.signals = {{2, 0}};
    CStateVisual* object = Build(Record({home, limited, redirected}));
    ASSERT_NE(object, nullptr);
    std::vector<int32_t> entered;
    for (int visit = 0; visit < 3; ++visit) {
        Signal(object, 1);
        entered.push_back(object->GetCurrentState());
        // Both state 1 and state 2 lead home on signal 2, so each round starts from state 0
        // wherever the visit ended.
        Signal(object, 2);
        EXPECT_EQ(object->GetCurrentState(), 0);
    }
    EXPECT_EQ(entered, (std::vector<int32_t>{1, 2, 1}));
}

TEST_F(StateVisualTest, CuesPlayOncePerEntryOnTheirRamp) {
    struct Case {
        int32_t placementRuns;
        float triggerPhase;
        std::vector<int> playsAfterEachFrame;
    };
    // 0.25 s frames over 1 s ramps: phases 0.25, 0.5, 0.75. The visual ramp needs a phase above the trigger,
    // the placement ramp one at or above it; cues follow the visual ramp only without a placement ramp.
    const Case cases[] = {
        {0, 0.5f, {0, 0, 1, 1}},
        {1, 0.5f, {0, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        // The sound double is shared by both cases, so its count has to start from 0 for each new
        // object.
        sounds.plays = 0;
        StateVisualState state = Running(1.0f, 1.0f);
        state.placementRuns = c.placementRuns;
        state.cues = {{kSample, c.triggerPhase}};
        CStateVisual* object = Build(Record({state}));
        ASSERT_NE(object, nullptr);
        std::vector<int> plays;
        for (size_t frame = 0; frame < c.playsAfterEachFrame.size(); ++frame) {
            // The fourth frame completes the 1 s ramp. The count staying at 1 there shows that a
            // cue that has played is not played again within the same entry.
            Update(object, 0.25f);
            plays.push_back(sounds.plays);
        }
        EXPECT_EQ(plays, c.playsAfterEachFrame) << c.placementRuns;
    }
}

// Two forward frames bring the phase to 0.5. The backward state then starts from that phase and
// takes off 0.25 per frame: one frame gives 0.25, and the next two carry it down to 0 and past it,
// where the wrap enters state 2.
TEST_F(StateVisualTest, RampsKeepTheirPhaseRunBackwardsAndWrapIntoTargets) {
    StateVisualState forward = Running(1.0f, 1.0f);
    forward.placementPhase = 0.0f;
    forward.signals = {{1, 1}};
    StateVisualState backward = Running(-1.0f, -1.0f); // keeps the phases it meets
    backward.placementWrapTarget = 2;
    StateVisualState done;
    CStateVisual* object = Build(Record({forward, backward, done}));
    ASSERT_NE(object, nullptr);
    // Two 0.25 s frames over a 1 s duration give phase 0.5, hence x = 50.
    Update(object, 0.25f);
    Update(object, 0.25f);
    EXPECT_NEAR(object->GetTransform()->position.x, 50.0f, 1e-3f);
    Signal(object, 1);
    EXPECT_FLOAT_EQ(object->GetPlacementRamp().GetPhase(), 0.5f) << "a phase of -1 keeps the ramp's phase";
    Update(object, 0.25f);
    EXPECT_FLOAT_EQ(object->GetPlacementRamp().GetPhase(), 0.25f);
    EXPECT_EQ(object->GetCurrentState(), 1);
    Update(object, 0.25f);
    Update(object, 0.25f);
    EXPECT_EQ(object->GetCurrentState(), 2) << "the wrap below 0 counts";
}

// A timeout in the table replaces the general one for its difficulty, and 0 in the table leaves
// the general one in force. At difficulty 0 the limit is 0.3 s, which 0.2 s frames pass on the
// second. At difficulty 1 it is 0.6 s, which the third frame only meets, so the change comes on
// the fourth.
TEST_F(StateVisualTest, TimeOutIsTestedBeforeTheRampsMove) {
    StateVisualState waiting = Running(1.0f, 1.0f);
    waiting.timeout = 0.3f;
    waiting.difficultyTimeouts = {0.0f, 0.6f, 0.0f};
    waiting.timeoutTarget = 1;
    StateVisualState next = Running(1.0f, 1.0f);
    // The explicit 0 restarts the visual ramp on entry. Without it the ramp would go on from the
    // phase reached in the waiting state, and the 0.2 expected below would not hold.
    next.visualPhase = 0.0f;
    for (uint16_t difficulty : {0, 1}) {
        gameState.SetDifficulty(difficulty);
        CStateVisual* object = Build(Record({waiting, next}));
        ASSERT_NE(object, nullptr);
        int frames = 0;
        // The frame bound ends the loop when the timeout does not fire, so a failure shows up as a
        // wrong count instead of a hang.
        while (object->GetCurrentState() == 0 && frames < 10) {
            Update(object, 0.2f);
            ++frames;
        }
        EXPECT_EQ(frames, difficulty == 0 ? 2 : 4) << difficulty;
        // Phase 0.2 is one frame's movement from 0. Had the ramps moved before the timeout was
        // tested, the new state would still stand at 0 here.
        EXPECT_FLOAT_EQ(object->GetVisualRamp().GetPhase(), 0.2f)
            << "the new state's ramp moved in that update";
    }
}

// One contact does two things: it sends the damage of the current state and then enters that
// state's contact target. The amount is 3, the value of state 0, although the object is in state 1
// when the call returns.
TEST_F(StateVisualTest, ContactsDamageAndEnterTheContactTarget) {
    StateVisualState biting;
    biting.contactDamage = 3;
    biting.contactTarget = 1;
    StateVisualState calm;
    archive::StateVisual record = Record({biting, calm});
    // Category and mask are what make the object take part in logic collision; without them
    // activation lists no node, as the next test shows.
    record.category = 0x10;
    record.collideMask = 1;
    CStateVisual* object = Build(record);
    ASSERT_NE(object, nullptr);
    object->Receive(nullptr, ActorActivateMessage, 0, 0);
    EXPECT_EQ(logic.nodes.size(), 1u);
    EXPECT_EQ(object->GetLogicShape().IsEnabled(), 1);

    RecordingActor toucher;
    // The object stands at the start of its path, the origin, so a toucher at x = -30 has to be
    // pushed along -x with length 1.
    toucher.transform.position = {-30.0f, 0.0f, 0.0f};
    CAxisBoxCollD part;
    ContactRecord contact{nullptr, &toucher, &part};
    object->Receive(&toucher, ContactMessage, reinterpret_cast<uintptr_t>(&contact), 0);
    ASSERT_EQ(toucher.damage.size(), 1u);
    EXPECT_EQ(toucher.damage[0].amount, 3);
    EXPECT_FLOAT_EQ(toucher.damage[0].push.x, -1.0f);
    EXPECT_EQ(toucher.damage[0].touched, &part);
    EXPECT_EQ(object->GetCurrentState(), 1);
    EXPECT_EQ(object->GetLogicShape().IsEnabled(), 0) << "no contact target, no contact damage";
    object->Receive(nullptr, ActorDeactivateMessage, 0, 0);
    EXPECT_TRUE(logic.nodes.empty());
}

// The state would deal damage, but the record has neither category nor mask, so activation lists
// nothing with the collision system.
TEST_F(StateVisualTest, WithoutCategoryAndMaskItTakesNoContacts) {
    StateVisualState biting;
    biting.contactDamage = 3;
    CStateVisual* object = Build(Record({biting}));
    ASSERT_NE(object, nullptr);
    object->Receive(nullptr, ActorActivateMessage, 0, 0);
    EXPECT_TRUE(logic.nodes.empty());
}

// The body is listed while the current state asks for one. Building, activating and re-entering
// the same state are three occasions to add it, and together they may add it just once. Kind 2 has
// no listed body whatever the state says.
TEST_F(StateVisualTest, TheBodyFollowsTheStateAndIsListedOnce) {
    StateVisualState solid;
    solid.body = 1;
    // Signal 3 leads from state 0 back to state 0, which makes a re-entry without a change of
    // state.
    solid.signals = {{1, 1}, {3, 0}};
    StateVisualState open;
    open.signals = {{2, 0}};
    for (int32_t kind : {0, 1, 2}) {
        // Objects of earlier rounds stay on the stage, so the shared physics double is emptied
        // before the next one is built.
        physics.elements.clear();
        physics.adds = 0;
        archive::StateVisual record = Record({solid, open});
        record.bodyKind = kind;
        CStateVisual* object = Build(record);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->IsBodyRegistered(), kind != 2) << kind;
        object->Receive(nullptr, ActorActivateMessage, 0, 0);
        Signal(object, 3);
        EXPECT_EQ(physics.adds, kind != 2 ? 1 : 0) << "added once";
        Signal(object, 1);
        EXPECT_TRUE(physics.elements.empty());
        if (kind != 2) {
            // State 1 has taken the body off the list by now, but the object still holds it, ready
            // for a later state that needs it.
            ASSERT_NE(object->GetBody(), nullptr);
            EXPECT_NE(object->GetBody()->GetSurface(0), nullptr) << "the body carries the ground surface";
        }
    }
}

TEST_F(StateVisualTest, EnterMessagesAndDrawing) {
    StateVisualState shown = Running(1.0f, 1.0f);
    shown.visual = kVisual;
    shown.enterMessages = {{kListener, TriggerMessage, 0}};
    archive::StateVisual record = Record({shown});
    record.visibility = kVisibility;
    CStateVisual* object = Build(record);
    ASSERT_NE(object, nullptr);
    // No update has run yet, so the one message received comes from entering state 0 while the
    // object was built.
    ASSERT_EQ(listener.received.size(), 1u);
    EXPECT_EQ(listener.received[0].message, TriggerMessage);
    for (int frame = 0; frame < 3; ++frame) {
        Update(object, 0.25f);
        // The phases at the three draws are 0.25, 0.5 and 0.75. The visibility flag is 1 below 0.5
        // only, so just the first draw reaches the visual.
        object->Receive(nullptr, ActorDrawMessage, 0, 0);
    }
    EXPECT_EQ(visual.phases, (std::vector<float>{0.25f})) << "hidden from the middle of the path on";
}

// A target outside the list leaves the state as it is and is traced, whichever way it was reached.
// With two states the valid targets are 0 and 1, so 9, 7, 8 and 12 are all out of range, and -1 is
// as well.
TEST_F(StateVisualTest, TargetsThatNameNoStateChangeNothing) {
    StateVisualState broken = Running(1.0f, 1.0f);
    broken.signals = {{1, 9}, {2, -1}};
    broken.timeout = 0.1f;
    broken.timeoutTarget = 7;
    broken.visualWrapTarget = 8;
    StateVisualState redirecting;
    // With a limit of 1 the very first entry already calls for the redirect, whose target does not
    // exist, so the state itself is entered.
    redirecting.visitLimits = {1, 1, 1};
    redirecting.redirect = 12;
    broken.contactTarget = 1;
    CStateVisual* object = Build(Record({broken, redirecting}));
    ASSERT_NE(object, nullptr);
    Signal(object, 1);
    Signal(object, 2);
    // Six frames make 1.5 s, which is past the 0.1 s timeout and past one full turn of the visual
    // ramp, so both bad targets are tried.
    for (int frame = 0; frame < 6; ++frame) {
        Update(object, 0.25f);
    }
    EXPECT_EQ(object->GetCurrentState(), 0);
    // The contact names no toucher. It still enters the contact target, so damage and state change
    // do not depend on each other.
    ContactRecord contact{};
    object->Receive(nullptr, ContactMessage, reinterpret_cast<uintptr_t>(&contact), 0);
    EXPECT_EQ(object->GetCurrentState(), 1) << "the redirect that names no state is not taken";
    EXPECT_NE(traces.Text().find("state 9 of 2"), std::string::npos);
    EXPECT_NE(traces.Text().find("redirect to state 12 of 2"), std::string::npos);

    // A record without states is accepted. It has no current state to look up, so these four
    // messages have to return without touching one.
    CStateVisual* empty = Build(Record({}));
    ASSERT_NE(empty, nullptr);
    Signal(empty, 1);
    Update(empty, 0.5f);
    empty->Receive(nullptr, ActorDrawMessage, 0, 0);
    empty->Receive(nullptr, ActorActivateMessage, 0, 0);
}

// Entering state 1 sends signal 1 through the relay back to the object, and that signal enters
// state 1 again, so each entry starts another inside itself. The object has to cut this off, trace
// it and remain in state 1.
TEST_F(StateVisualTest, AnEnterMessageThatSignalsItsOwnStateAgainIsBounded) {
    RelayClient relay;
    stage.Add(&relay);
    StateVisualState first;
    first.signals = {{2, 1}};
    StateVisualState echoing;
    echoing.signals = {{1, 1}};
    // The relay is entry 6, right after the five entries of the fixture.
    echoing.enterMessages = {{{6}, SignalMessage, 1}};
    CStateVisual* object = Build(Record({first, echoing}));
    ASSERT_NE(object, nullptr);
    // The relay can be aimed only once the object exists. State 0 has no enter messages, so
    // nothing goes through it during the build.
    relay.to = object;
    Signal(object, 2);
    EXPECT_EQ(object->GetCurrentState(), 1);
    EXPECT_NE(traces.Text().find("state entries nest too deeply"), std::string::npos);
}

// Each variant starts from the bytes of a good record and spoils one thing: its length, its state
// table or the message list of its first state. Build has to return null and give a reason for
// each.
TEST_F(StateVisualTest, RecordsThatDoNotFitAreRefused) {
    StateVisualState state;
    state.enterMessages = {{kListener, TriggerMessage, 0}};
    const std::vector<uint8_t> good = archive::StateVisualRecord(Record({state})).GetBytes();
    std::vector<uint8_t> shortRecord(good.begin(), good.begin() + 0x100);
    std::vector<uint8_t> badStates = good;
    badStates[state_visual_record::kStateTableOffset + 2] = 0xFF;
    std::vector<uint8_t> badMessages = good;
    // The state record follows the main record directly, so its fields are found at the main
    // record's size plus their own offset.
    badMessages[state_visual_record::kSize + state_visual_state_record::kEnterMessagesOffset + 2] = 0xFF;
    for (const std::vector<uint8_t>* bytes : {&shortRecord, &badStates, &badMessages}) {
        // A fresh string per variant keeps the reason given for one from passing as the reason for
        // the next.
        std::string error;
        const ResourceConstruction construction =
            stage.Construction(*bytes, static_cast<int16_t>(state_visual_record::kClassId), 0x00020009);
        EXPECT_EQ(CStateVisual::Build(construction, error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
