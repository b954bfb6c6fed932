/*
 * Drives a state-table actor through messages and checks the states, health, colliders and
 * outgoing messages that result. A test composes states and their transitions into a record, the
 * stage builds the actor from it, and waking and activating put it into its first state. Triggers,
 * signals, damage, contacts and updates then raise events, and a transition listening to one of
 * them selects the next state. Doubles of the actor and scope managers log the requests that
 * entering a state makes. The path entry has to be on the stage before an actor is built, since
 * the record refers to it by number.
 */
#include "tests/game/RecordingDoubles.h"
#include "tests/game/RelayClient.h"
#include "tests/game/ScopeManagerDouble.h"
#include "tests/game/TestCharacter.h"
#include "tests/game/WorldObjectStage.h"
#include "tests/support/StepTimer.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "game/world/collision/LogicCollisionSystem.h"
#include "game/world/message/GameMessages.h"
#include "game/world/physics/PhysicCollisionSystem.h"
#include "game/world/stateactor/SimpleStateActor.h"
#include "game/world/stateactor/SimpleStateActorRecord.h"
#include "graphics/transform/TransformationRecord.h"
#include "platform/TraceSink.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/StateActorRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

namespace event = simple_state_event;
namespace flag = simple_state_flag;
using archive::SimpleState;
using archive::SimpleStateTransition;

// A state that reacts to the given transitions and otherwise keeps the record defaults. Their
// order matters, since the first one that fits is taken.
SimpleState Listening(std::vector<SimpleStateTransition> transitions, uint32_t flags = 0) {
    SimpleState state;
    state.transitions = std::move(transitions);
    state.flags = flags;
    return state;
}

constexpr archive::Reference kPath{1};
// The key the actor is built with; it comes back in the actor manager's list when the actor asks
// to be killed.
constexpr uint32_t kKey = 0x00040002;

// Entry 1 is a path along x from (0, 0, 0) to (100, 0, 0); the game clock steps 0.1 s a frame.
class SimpleStateActorTest : public ::testing::Test {
protected:
    SimpleStateActorTest() {
        RegisterComponent(ActorManagerId, &actors, 6);
        RegisterComponent(LogicCollisionSystemId, &logic, 15);
        RegisterComponent(PhysicCollisionSystemId, &physics, 15);
        RegisterComponent(GameTimerId, &clock, 2);
        RegisterComponent(ScopeManagerId, &scopes, 5);
        // 30 ticks make the 0.1 s step, so a ramp of 1 s advances by a tenth in each update.
        clock.SetFrameTicks(30);
        // Fills entry 0 so that the path becomes entry 1, the number kPath refers to.
        stage.Add(nullptr);
        stage.AddTransformation(archive::TransformPosRecord({}, {{{0, 0, 0}, {100, 0, 0}}}),
                                TransformPosTypeId);
    }

    archive::SimpleStateActor Record(std::vector<SimpleState> states, int32_t health = 3) {
        archive::SimpleStateActor record;
        record.health = health;
        record.path = kPath;
        record.character = BoxedCharacter({1.0f, 1.0f}, {{-5, -5, 0}, {5, 5, 20}});
        record.states = std::move(states);
        return record;
    }
    // Waking enters the first state, so its enter messages and any transitions they cause have run
    // by the time this returns. A refused record gives null, which the tests check before using
    // the actor.
    CSimpleStateActor* Start(const archive::SimpleStateActor& record) {
        CSimpleStateActor* actor = stage.Build<CSimpleStateActor>(archive::SimpleStateActorRecord(record),
                                                                  simple_state_actor_record::kClassId, kKey);
        if (actor) {
            actor->Receive(nullptr, ActorWakeMessage, 0, 0);
            actor->Receive(nullptr, ActorActivateMessage, 0, 0);
        }
        return actor;
    }
    static void Send(CSimpleStateActor* actor, uint32_t message, uintptr_t p1 = 0,
                     IRVUnknown* sender = nullptr) {
        actor->Receive(sender, message, p1, 0);
    }
    // The serial identifies the blow: a repeated serial counts as the same hit and takes no health
    // again.
    static void Hit(CSimpleStateActor* actor, int32_t amount, uint32_t serial) {
        DamageRecord hit;
        hit.amount = amount;
        hit.serial = serial;
        actor->Receive(nullptr, DamageMessage, reinterpret_cast<uintptr_t>(&hit), 0);
    }
    void Frames(CSimpleStateActor* actor, int count) {
        for (int i = 0; i < count; ++i) {
            actor->Receive(nullptr, ActorUpdateMessage, 0, 0);
        }
    }

    // Members are destroyed in reverse order: the stage goes first, while the systems, clock and
    // doubles its objects use still exist, and this scope goes last.
    EngineResetScope reset;
    ActorManagerDouble actors;
    CLogicCollisionSystem logic;
    CPhysicCollisionSystem physics;
    StepTimer clock;
    ScopeRequests scopes;
    platform::TraceCapture traces;
    WorldObjectStage stage;
};

// Targets of 0 and above are state numbers. Below that, -1 returns to the previous state, -2
// restarts and -2000 stays where it is. The third value of a signal transition is the signal it
// waits for.
TEST_F(SimpleStateActorTest, TransitionsFollowTheirTargets) {
    // 0 -trigger-> 1 -signal 5-> 2 -trigger-> previous (1) -signal 6-> restart; 1 and 2 stay on spawn; 2 on
    // signal 9 names a state that does not exist.
    archive::SimpleStateActor record = Record({
        Listening({{event::kTrigger, 1}}),
        Listening({{event::kSignal, 2, 5}, {event::kSignal, -2, 6}, {event::kSpawnAtSender, -2000}}),
        Listening({{event::kTrigger | event::kSpawnAtSender, -1}, {event::kSignal, 7, 9}}),
    });
    // Stored in the record and kept as the previous state until the first transition, as the first
    // step shows.
    record.previousState = 2;
    CSimpleStateActor* actor = Start(record);
    ASSERT_NE(actor, nullptr);

    struct Step {
        uint32_t message;
        uintptr_t p1;
        int32_t state;
        int32_t previous;
    };
    const Step steps[] = {
        {SignalMessage, 5, 0, 2},        // state 0 does not listen to signals
        {TriggerMessage, 0, 1, 0},       //
        {SpawnAtSenderMessage, 0, 1, 0}, // -2000 stays
        {SignalMessage, 4, 1, 0},        // no transition for that value
        {SignalMessage, 5, 2, 1},        //
        {SignalMessage, 9, 2, 1},        // target 7 is refused
        {SpawnAtSenderMessage, 0, 1, 2}, // one transition for two events: back to the previous state
        {SignalMessage, 6, 0, 1},        // restart
    };
    // The steps build on one another, each starting from the state the last one left. A refused or
    // staying transition must leave the previous state alone too, which is why both are checked
    // every time.
    for (const Step& step : steps) {
        Send(actor, step.message, step.p1);
        EXPECT_EQ(actor->GetCurrentState(), step.state) << std::hex << step.message << " " << step.p1;
        EXPECT_EQ(actor->GetPreviousState(), step.previous) << std::hex << step.message << " " << step.p1;
    }
    // The refused target is reported with the number of states, so a faulty record can be found
    // from the trace.
    EXPECT_NE(traces.Text().find("transition to state 7 of 3"), std::string::npos);
}

// Going to the previous state with -1 finds the stored -2, which is itself resolved as a restart.
// The hit takes health from 3 to 2, and the restart puts it back to 3.
TEST_F(SimpleStateActorTest, StoredPreviousOfRestartRestartsTheActor) {
    archive::SimpleStateActor record = Record({Listening({{event::kHurt, -1}})}, 3);
    record.previousState = -2;
    CSimpleStateActor* actor = Start(record);
    ASSERT_NE(actor, nullptr);
    Hit(actor, 1, 1);
    EXPECT_EQ(actor->GetCurrentState(), 0);
    EXPECT_EQ(actor->GetHealth(), 3) << "a restart heals";
}

// With an empty table there is no current state to read, so each kind of message that would look
// at one is sent once. The restore message even comes without a saved word.
TEST_F(SimpleStateActorTest, NoStatesIsSafe) {
    CSimpleStateActor* actor = Start(Record({}));
    ASSERT_NE(actor, nullptr);
    RecordingActor toucher;
    CAxisBoxCollD part;
    ContactRecord contact{&part, &toucher, nullptr};
    Send(actor, TriggerMessage);
    Send(actor, ContactMessage, reinterpret_cast<uintptr_t>(&contact), &toucher);
    Hit(actor, 5, 1);
    Frames(actor, 3);
    Send(actor, ActorDrawMessage);
    Send(actor, RestoreStateMessage);
    EXPECT_EQ(actor->GetEventMask(), 0u);
}

// At 0.1 s a frame a 1 s path wraps on update 10, and three loops take 30. The 0.4 s animation
// steps by 0.25: it reaches exactly 1 on update 4, wraps on 5 to 0.25, reaches 1 again on 8 and
// wraps a second time on 9. A duration of 0 gives a ramp that stands still, so its end event never
// comes.
TEST_F(SimpleStateActorTest, PathAndAnimationLoopCounts) {
    struct Case {
        int32_t pathLoops;
        int32_t animationLoops;
        float animationDuration;
        uint32_t listens;
        int framesToLeave; // -1: never within 40 frames
    };
    const Case cases[] = {
        {0, 0, 1.0f, event::kPathEnded, 10},      // a count of 0 or 1 leaves at the first wrap
        {1, 0, 1.0f, event::kPathEnded, 10},      //
        {3, 0, 1.0f, event::kPathEnded, 30},      //
        {0, 2, 0.4f, event::kAnimationEnded, 9},  // quarter steps: a phase of exactly 1 is not past the end
        {0, 1, 0.0f, event::kAnimationEnded, -1}, // a standing animation ramp never wraps
    };
    for (const Case& c : cases) {
        SimpleState moving = Listening({{c.listens, 1}}, flag::kFollowPath);
        moving.pathDuration = 1.0f;
        moving.pathLoopCount = c.pathLoops;
        moving.animationLoopCount = c.animationLoops;
        moving.animationDuration = c.animationDuration;
        CSimpleStateActor* actor = Start(Record({moving, Listening({})}));
        ASSERT_NE(actor, nullptr);
        // Stays at -1 when the 40 updates pass without a change, which is the expected value for
        // the standing ramp.
        int left = -1;
        for (int frame = 1; frame <= 40 && left < 0; ++frame) {
            Frames(actor, 1);
            if (actor->GetCurrentState() == 1) {
                left = frame;
            }
        }
        EXPECT_EQ(left, c.framesToLeave) << c.pathLoops << " " << c.animationLoops;
    }
}

TEST_F(SimpleStateActorTest, FollowsThePathAndTakesItsEnd) {
    // The body flag turns the moving box on for this state; the next state lacks it, so entering
    // that one turns the box off again.
    SimpleState moving = Listening({{event::kPathEnded, 1}}, flag::kFollowPath | flag::kBody);
    moving.pathDuration = 1.0f;
    CSimpleStateActor* actor = Start(Record({moving, Listening({})}));
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->GetMovingBox().IsEnabled(), 1);
    Frames(actor, 5);
    // Five of ten steps give phase 0.5, the middle of the path from 0 to 100.
    EXPECT_NEAR(actor->GetTransform()->position.x, 50.0f, 1e-3f);
    Frames(actor, 5);
    EXPECT_EQ(actor->GetCurrentState(), 1);
    EXPECT_EQ(actor->GetMovingBox().IsEnabled(), 0);
}

// After nine updates the actor stands at x 90. The tenth wraps the phase to about 0: without the
// hold the actor jumps to the start of the path at once, with it the actor keeps 90 for that
// update.
TEST_F(SimpleStateActorTest, HoldAtWrapKeepsThePlacementOfTheWrappingUpdate) {
    SimpleState looping = Listening({}, flag::kFollowPath);
    looping.pathDuration = 1.0f;
    for (int32_t hold : {0, 1}) {
        archive::SimpleStateActor record = Record({looping});
        record.holdAtWrap = hold;
        CSimpleStateActor* actor = Start(record);
        ASSERT_NE(actor, nullptr);
        Frames(actor, 9);
        const float before = actor->GetTransform()->position.x;
        Frames(actor, 1);
        EXPECT_LT(actor->GetPathRamp().GetPhase(), 0.01f);
        if (hold != 0) {
            EXPECT_FLOAT_EQ(actor->GetTransform()->position.x, before);
        } else {
            EXPECT_NEAR(actor->GetTransform()->position.x, 0.0f, 1e-3f);
        }
    }
}

TEST_F(SimpleStateActorTest, DamageHurtsAndKills) {
    SimpleState dead = Listening({});
    dead.flags = flag::kKill;
    // An index of -1 means no animation, and with it the character collider is switched off.
    dead.animationIndex = -1;
    CSimpleStateActor* actor = Start(Record({Listening({{event::kDied, 2}, {event::kHurt, 1}}),
                                             Listening({{event::kDied, 2}, {event::kTimeout, 0}}), dead},
                                            2));
    ASSERT_NE(actor, nullptr);
    struct Step {
        int32_t amount;
        uint32_t serial;
        int32_t state;
        int32_t health;
    };
    // The first blow leaves 1 health and raises only the hurt event. The second has the same
    // serial and changes nothing. The third has a new serial, takes the last point and raises the
    // died event. No updates are sent, so the timeout in state 1 cannot interfere.
    const Step steps[] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 2, 2, 0}};
    for (const Step& step : steps) {
        Hit(actor, step.amount, step.serial);
        EXPECT_EQ(actor->GetCurrentState(), step.state) << step.serial;
        EXPECT_EQ(actor->GetHealth(), step.health) << step.serial;
    }
    // Entering the state with the kill flag asks the actor manager once.
    EXPECT_EQ(actors.killed, (std::vector<uint32_t>{kKey}));
    EXPECT_EQ(actor->GetCharacterCollider().IsEnabled(), 0) << "no animation, no logic shape";
}

// With no health from the start, the died event is raised in each state entered, and the two
// states send the actor back and forth. The chain has to be cut off and reported, or Start would
// not return.
TEST_F(SimpleStateActorTest, DiedChainsAreBounded) {
    CSimpleStateActor* actor =
        Start(Record({Listening({{event::kDied, 1}}), Listening({{event::kDied, 0}})}, 0));
    ASSERT_NE(actor, nullptr);
    EXPECT_NE(traces.Text().find("died transitions do not settle"), std::string::npos);
}

// One contact does three things in order: it damages the toucher, takes a transition, and the
// state entered then sends its notice to the same toucher. The damage belongs to the old state and
// the notice to the new one.
TEST_F(SimpleStateActorTest, ContactsDamageNoticeAndTransit) {
    SimpleState biting = Listening({{event::kContact, 1, 0x08}, {event::kContact, 2, 0x100}});
    biting.touchDamage = 2;
    biting.pushStrength = 10.0f;
    SimpleState noticing = Listening({{event::kTouched, 2}}, flag::kStateNotice);
    SimpleState bitten = Listening({});
    CSimpleStateActor* actor = Start(Record({biting, noticing, bitten}));
    ASSERT_NE(actor, nullptr);
    RecordingActor toucher;
    // The toucher lies at y -40 from the actor, so a push of strength 10 away from it is (0, -10,
    // 0): the distance gives the direction only, not the strength.
    toucher.transform.position = {0.0f, -40.0f, 0.0f};
    CAxisBoxCollD touched;
    // 0x18 shares bit 0x08 with the first contact transition and nothing with 0x100, so the target
    // is state 1 and not state 2.
    touched.SetCategory(0x18);
    CAxisBoxCollD toucherPart;
    ContactRecord contact{&touched, &toucher, &toucherPart};

    Send(actor, ContactMessage, reinterpret_cast<uintptr_t>(&contact), &toucher);
    ASSERT_EQ(toucher.damage.size(), 1u);
    EXPECT_EQ(toucher.received[0].message, TouchDamageMessage);
    EXPECT_EQ(toucher.damage[0].amount, 2);
    EXPECT_FLOAT_EQ(toucher.damage[0].push.y, -10.0f);
    // The damage names the toucher's own part, the third field of the contact, and not the actor's
    // part that was touched.
    EXPECT_EQ(toucher.damage[0].touched, &toucherPart);
    EXPECT_EQ(actor->GetCurrentState(), 1) << "the first contact transition whose bits meet the category";
    ASSERT_EQ(toucher.received.size(), 2u);
    EXPECT_EQ(toucher.received[1].message, StateNoticeMessage);

    // State 1 does not listen to 0x2: a contact raises 0x40 after the notice.
    Send(actor, ContactMessage, reinterpret_cast<uintptr_t>(&contact), &toucher);
    EXPECT_EQ(actor->GetCurrentState(), 2);
    EXPECT_EQ(toucher.received.back().message, StateNoticeMessage);
}

// The saved word is 0 until a checkpoint state has been entered and 1 afterwards. Restoring 0 puts
// the actor back at its start, while restoring 1 has it killed, since it was already used up when
// the checkpoint was taken.
TEST_F(SimpleStateActorTest, CheckpointStatesMarkTheActorForRemoval) {
    SimpleState saving = Listening({});
    saving.flags = flag::kCheckpoint | flag::kKillOnUnload;
    archive::SimpleStateActor record = Record({Listening({{event::kTrigger, 1}}), saving});
    record.checkpointFlag = 1;
    record.pathStartPercent = 50.0f;
    CSimpleStateActor* actor = Start(record);
    ASSERT_NE(actor, nullptr);
    // Set to something other than the expected 0, so that the check shows the word was really
    // written; the result of 4 is the size of the word in bytes.
    uint32_t word = 7;
    EXPECT_EQ(actor->Receive(nullptr, SaveStateMessage, reinterpret_cast<uintptr_t>(&word), 0), 4u);
    EXPECT_EQ(word, 0u);

    // Restoring a zero word goes back to state 0 with the ramps at their start phases.
    Send(actor, TriggerMessage);
    EXPECT_EQ(actor->GetCheckpointWord(), 1u);
    EXPECT_EQ(scopes.messages, (std::vector<uint32_t>{SaveStateMessage})) << "the state takes a checkpoint";
    Send(actor, RestoreStateMessage, reinterpret_cast<uintptr_t>(&word));
    EXPECT_EQ(actor->GetCurrentState(), 0);
    // The start of 50 percent becomes phase 0.5, so a restored path begins halfway and not at 0.
    EXPECT_FLOAT_EQ(actor->GetPathRamp().GetPhase(), 0.5f);
    EXPECT_TRUE(actors.killed.empty());

    const uint32_t one = 1;
    Send(actor, RestoreStateMessage, reinterpret_cast<uintptr_t>(&one));
    EXPECT_EQ(actors.killed, (std::vector<uint32_t>{kKey}));
    // State 1 was entered earlier and set the flag for killing on unload, so destroying the actor
    // adds a second request to the one made by the restore.
    stage.Destroy(actor);
    EXPECT_EQ(actors.killed, (std::vector<uint32_t>{kKey, kKey})) << "the kill-on-unload flag was set";
}

// Entering the state sends a trigger to the relay, which passes it to the actor, which enters the
// same state again inside the first entry. Without a limit this would recurse until the stack ran
// out.
TEST_F(SimpleStateActorTest, AnEnterMessageThatTriggersItsOwnStateAgainIsBounded) {
    RelayClient relay;
    // Becomes entry 2, after the empty entry 0 and the path, which is the target the enter message
    // names.
    stage.Add(&relay);
    SimpleState echoing = Listening({{event::kTrigger, 0}});
    echoing.enterMessages = {{{2}, TriggerMessage, 0, 0}};
    CSimpleStateActor* actor = stage.Build<CSimpleStateActor>(
        archive::SimpleStateActorRecord(Record({echoing})), simple_state_actor_record::kClassId, kKey);
    ASSERT_NE(actor, nullptr);
    // The relay needs the actor before the wake message, which is what enters the state. Start
    // wakes the actor as soon as it is built, so the steps are done by hand here.
    relay.to = actor;
    actor->Receive(nullptr, ActorWakeMessage, 0, 0);
    EXPECT_EQ(actor->GetCurrentState(), 0);
    EXPECT_NE(traces.Text().find("state entries nest too deeply"), std::string::npos);
}

// Each copy of a good record is spoiled in one place only, so a refusal can be traced to that
// place. Building has to return null and leave an error text.
TEST_F(SimpleStateActorTest, RecordsThatDoNotFitAreRefused) {
    const std::vector<uint8_t> good =
        archive::SimpleStateActorRecord(Record({Listening({{event::kTrigger, 0}})})).GetBytes();
    // Cut off after 0x200 bytes, so the fixed part of the record is no longer complete.
    std::vector<uint8_t> shortRecord(good.begin(), good.begin() + 0x200);
    std::vector<uint8_t> noCharacter = good;
    const uint32_t none = 0;
    std::memcpy(noCharacter.data() + simple_state_actor_record::kCharacterOffset, &none, sizeof(none));
    std::vector<uint8_t> badStates = good;
    // Raising the third byte of the little-endian word makes it at least 0xFF0000, far more than a
    // record of this size can hold.
    badStates[simple_state_actor_record::kStateTableOffset + 2] = 0xFF;
    std::vector<uint8_t> badTransitions = good;
    // The first state record directly follows the fixed part, so its transitions word lies at the
    // size of that part plus the field's offset.
    badTransitions[simple_state_actor_record::kSize + simple_state_record::kTransitionsOffset + 2] = 0xFF;
    for (const std::vector<uint8_t>* bytes : {&shortRecord, &noCharacter, &badStates, &badTransitions}) {
        std::string error;
        const ResourceConstruction construction =
            stage.Construction(*bytes, static_cast<int16_t>(simple_state_actor_record::kClassId), kKey);
        EXPECT_EQ(CSimpleStateActor::Build(construction, error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
