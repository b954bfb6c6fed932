/*
 * Checks how a state behaviour acts on its actor and picks the state that follows it, using
 * CAnimPlayBehavior as the concrete type. A test fills an archive::Behaviour, has Add build it as
 * the next stage entry, and lets actor.Enter begin it. Results are then read from the doubles: the
 * actor's words, kills and ramps, the messages kept by recorder and the plays counted by channels.
 * Records name one another by entry number, so the order of the Add calls decides what Next(i)
 * refers to, and reordering them rewires the transitions.
 */
#include "tests/game/BehaviourStage.h"

#include "game/front/state/GameStateHandler.h"
#include "game/world/behaviour/AnimPlayBehavior.h"
#include "game/world/behaviour/BehaviorRecord.h"
#include "game/world/factory/GameClassIds.h"
#include "game/world/message/GameMessages.h"
#include "tools/archive/BehaviourRecords.h"
#include "tools/archive/CharacterRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using archive::Reference;
using BehaviourTest = BehaviourStage;

// Gives a behaviour whose other fields keep their archive defaults, so a test that uses it depends
// on the transition table alone. Table order matters, because the first matching entry answers.
archive::Behaviour WithTransitions(std::vector<archive::BehaviourTransition> transitions) {
    archive::Behaviour base;
    base.transitions = std::move(transitions);
    return base;
}

TEST_F(BehaviourTest, TransitionsMatchTheEventExactlyAndTheParameterOnlyForContactAndSignal) {
    // The six targets are added first and take entries 9 to 14, which is what Next(0) to Next(5)
    // name in the table below. The state under test becomes entry 15.
    std::vector<CAnimPlayBehavior*> targets;
    for (int i = 0; i < 6; ++i) {
        targets.push_back(
            Add<CAnimPlayBehavior>(archive::AnimPlayBehaviourRecord({}), GameClassId::AnimPlayBehavior));
    }
    // Event 0x2 is listed twice with different parameters, so the parameter has to choose between
    // them. Event 0x1 is also listed twice, but its parameter is ignored, so the entry with 99
    // answers and Next(4) is never reached.
    auto* state = Add<CAnimPlayBehavior>(archive::AnimPlayBehaviourRecord(WithTransitions({
                                             {0x2, Next(0), 5},
                                             {0x2, Next(1), 7},
                                             {0x100, Next(2), 3},
                                             {0x1, Next(3), 99},
                                             {0x1, Next(4), 0},
                                             {0x20, Next(5), 0},
                                         })),
                                         GameClassId::AnimPlayBehavior);
    actor.Enter(state);
    // The mask is the union of the listed events: 0x1 | 0x2 | 0x20 | 0x100 = 0x123. Duplicates add
    // nothing.
    EXPECT_EQ(state->GetEventMask(), 0x123u);
    struct Case {
        uint32_t event;
        uint32_t param;
        int target; // -1: none
    };
    // Events are compared by equality, not bit by bit: 0x3 and 0x21 consist wholly of bits in the
    // mask and still match nothing. The pair 0x20, 9 answers although the table stores 0, while
    // 0x100, 4 fails because a signal's parameter must equal the stored 3.
    for (const Case c : {Case{0x2, 5, 0}, Case{0x2, 7, 1}, Case{0x2, 6, -1}, Case{0x100, 3, 2},
                         Case{0x100, 4, -1}, Case{0x1, 0, 3}, Case{0x1, 12345, 3}, Case{0x20, 9, 5},
                         Case{0x40, 0, -1}, Case{0x3, 5, -1}, Case{0x21, 0, -1}}) {
        IRVStateActorBehavior* expected = c.target < 0 ? nullptr : targets[static_cast<size_t>(c.target)];
        EXPECT_EQ(state->GetTransition(c.event, c.param), expected) << std::hex << c.event << " " << c.param;
    }
    auto* empty = Add<CAnimPlayBehavior>(archive::AnimPlayBehaviourRecord({}), GameClassId::AnimPlayBehavior);
    actor.Enter(empty);
    EXPECT_EQ(empty->GetEventMask(), 0u);
    // Walks the thirteen single-bit events from 0x1 to 0x1000; an empty table must answer null for
    // them, not read past its end.
    for (uint32_t event = 1; event <= 0x1000; event <<= 1) {
        EXPECT_EQ(empty->GetTransition(event, 0), nullptr) << event;
    }
}

TEST_F(BehaviourTest, AStateGraphFollowsItsEvents) {
    // 0 idle: trigger -> 1, signal 7 -> 2, signal 8 -> 3; 1 alert: contact 0x10 -> 2, time-out -> 0;
    // 2 attack: hurt -> 3, died -> 0; 3 flee: trigger -> 0, near -> 2.
    const std::vector<std::vector<archive::BehaviourTransition>> graph = {
        {{0x1, Next(1), 0}, {0x100, Next(2), 7}, {0x100, Next(3), 8}},
        {{0x2, Next(2), 0x10}, {0x20, Next(0), 0}},
        {{0x40, Next(3), 0}, {0x4, Next(0), 0}},
        {{0x1, Next(0), 0}, {0x1000, Next(2), 0}},
    };
    // These are the first behaviours the test adds, so Next(k) in the graph is states[k]. A
    // transition may name a state that is built later, since references are resolved when a
    // behaviour begins.
    std::vector<CAnimPlayBehavior*> states;
    for (const auto& transitions : graph) {
        archive::Behaviour base = WithTransitions(transitions);
        // The size before the push is the index of the state being built, so the message sent on
        // entry tells the recorder which state was entered.
        base.enterMessages = {{kRecorder, SignalMessage, static_cast<uint32_t>(states.size())}};
        states.push_back(
            Add<CAnimPlayBehavior>(archive::AnimPlayBehaviourRecord(base), GameClassId::AnimPlayBehavior));
    }
    actor.Enter(states[0]);
    struct Step {
        uint32_t event;
        uint32_t param;
        int32_t changed;
        size_t state;
    };
    // The column changed is both the expected result of RaiseEvent and the number of new entries.
    // For example, signal 9 matches nothing and stays in 0, signal 7 then leads to 2, and the
    // trigger that follows is ignored because state 2 has no entry for it. Contact 0x20 likewise
    // leaves state 1 alone, while contact 0x10 moves it to 2.
    const Step steps[] = {
        {0x100, 9, 0, 0}, {0x100, 7, 1, 2}, {0x1, 0, 0, 2},    {0x40, 0, 1, 3},   {0x1000, 0, 1, 2},
        {0x4, 0, 1, 0},   {0x1, 5, 1, 1},   {0x2, 0x20, 0, 1}, {0x2, 0x10, 1, 2}, {0x4, 0, 1, 0},
        {0x100, 8, 1, 3}, {0x20, 0, 0, 3},  {0x1, 0, 1, 0},
    };
    // Starts at one because the direct Enter above has already sent the message of state 0.
    size_t entries = 1;
    for (const Step& step : steps) {
        EXPECT_EQ(actor.RaiseEvent(step.event, step.param), step.changed) << std::hex << step.event;
        EXPECT_EQ(actor.state, states[step.state]) << std::hex << step.event;
        entries += static_cast<size_t>(step.changed);
        // An ignored event must not send an enter message again, so the count grows only by
        // changed. The assertion comes before back(), which needs a non-empty vector.
        ASSERT_EQ(recorder.received.size(), entries);
        EXPECT_EQ(recorder.received.back().p1, step.state);
    }
}

// Beginning a behaviour links it and applies its whole record to the actor in one call; no update
// is needed for any of these effects.
TEST_F(BehaviourTest, BeginCopiesTheStateWordsSendsTheEnterMessagesAndKills) {
    archive::Behaviour base;
    base.collisionMode = 3;
    base.stateWordB = 0xB0B;
    base.stateWordC = 0xC0C;
    base.killFlag = 1;
    // The middle message is addressed to entry 0, which the stage fills with null. It is dropped
    // without stopping the one after it, so 11 and 13 arrive and 12 does not.
    base.enterMessages = {
        {kRecorder, TriggerMessage, 11}, {kNone, SignalMessage, 12}, {kRecorder, SignalMessage, 13}};
    auto* state =
        Add<CAnimPlayBehavior>(archive::AnimPlayBehaviourRecord(base), GameClassId::AnimPlayBehavior);
    EXPECT_FALSE(state->IsLinked());
    actor.Enter(state);
    EXPECT_TRUE(state->IsLinked());
    EXPECT_EQ(actor.collisionMode, 3);
    EXPECT_EQ(actor.stateWordB, 0xB0Bu);
    EXPECT_EQ(actor.stateWordC, 0xC0Cu);
    EXPECT_EQ(actor.kills, 1);
    ASSERT_EQ(recorder.received.size(), 2u);
    // The actor has several base classes, and a pointer to it can differ by the base it is viewed
    // through. The cast goes by way of IRVActor to compare the same IRVUnknown address that the
    // behaviour sends.
    EXPECT_EQ(recorder.received[0].sender, static_cast<IRVUnknown*>(static_cast<IRVActor*>(&actor)));
    EXPECT_EQ(recorder.received[0].message, TriggerMessage);
    EXPECT_EQ(recorder.received[0].p1, 11u);
    EXPECT_EQ(recorder.received[0].p2, 0u);
    EXPECT_EQ(recorder.received[1].message, SignalMessage);
    EXPECT_EQ(recorder.received[1].p1, 13u);
}

// An enter message carries a plain number from the record, yet some messages have receivers that
// read the parameter as a pointer. Such a message is held back unless the parameter is 0.
TEST_F(BehaviourTest, EnterMessagesWhoseParameterWouldBeTakenForAnAddressAreNotSent) {
    struct Case {
        uint32_t message;
        uint32_t p1;
        bool sent;
    };
    // EventFireMessage and SetCameraTargetMessage appear twice to show that the value matters as
    // well as the kind: 0 is sent, 9 and 3 are not. Signals and scores are numbers to their
    // receivers, so 3 and 100 pass.
    const Case cases[] = {
        {SignalMessage, 3, true},       {AddScoreMessage, 100, true},
        {EventFireMessage, 0, true},    {SetCameraTargetMessage, 0, true},
        {DamageMessage, 0x1000, false}, {ContactMessage, 0x1000, false},
        {EventFireMessage, 9, false},   {SetCameraTargetMessage, 3, false},
    };
    archive::Behaviour base;
    for (const Case& c : cases) {
        base.enterMessages.push_back({kRecorder, c.message, c.p1});
    }
    auto* state =
        Add<CAnimPlayBehavior>(archive::AnimPlayBehaviourRecord(base), GameClassId::AnimPlayBehavior);
    actor.Enter(state);
    std::vector<uint32_t> expected;
    for (const Case& c : cases) {
        if (c.sent) {
            expected.push_back(c.message);
        }
    }
    std::vector<uint32_t> received;
    for (const ReceivedMessage& m : recorder.received) {
        received.push_back(m.message);
    }
    // Comparing whole vectors checks order and number too, so a message that slipped through would
    // show up as an extra element.
    EXPECT_EQ(received, expected);
}

// The link made by the first Begin stays. State words and message senders follow that link,
// whereas the kill goes to the actor passed to Begin.
TEST_F(BehaviourTest, ASharedBehaviourKeepsItsFirstActorButKillsTheOneThatBeginsIt) {
    archive::Behaviour base;
    base.stateWordB = 7;
    base.killFlag = 1;
    base.enterMessages = {{kRecorder, TriggerMessage, 0}};
    auto* state =
        Add<CAnimPlayBehavior>(archive::AnimPlayBehaviourRecord(base), GameClassId::AnimPlayBehavior);
    BehaviourActor other;
    actor.Enter(state);
    // Clears the word written by the first Begin, so that the 7 found afterwards can only come
    // from the second one, which was started by the other actor.
    actor.stateWordB = 0;
    other.Enter(state);
    EXPECT_EQ(state->GetBehaviorActor(), &actor);
    EXPECT_EQ(actor.stateWordB, 7u);
    EXPECT_EQ(other.stateWordB, 0u);
    ASSERT_EQ(recorder.received.size(), 2u);
    EXPECT_EQ(recorder.received[1].sender, static_cast<IRVUnknown*>(static_cast<IRVActor*>(&actor)));
    EXPECT_EQ(actor.kills, 1);
    EXPECT_EQ(other.kills, 1);
}

// The value is picked once, when the behaviour is linked, and a later change of difficulty does
// not alter it.
TEST_F(BehaviourTest, TheDifficultyValueIsTheOneCurrentAtTheFirstBegin) {
    CGameStateHandler state;
    RegisterComponent(GameStateHandlerId, &state, 4);
    archive::Behaviour base;
    base.difficultyValues = {10, 20, 30};
    for (const uint16_t difficulty : {0, 1, 2}) {
        state.SetDifficulty(difficulty);
        auto* behaviour =
            Add<CAnimPlayBehavior>(archive::AnimPlayBehaviourRecord(base), GameClassId::AnimPlayBehavior);
        // With difficulty 2 current, a value read too early would be 30; an unlinked behaviour
        // must still answer 0.
        state.SetDifficulty(2);
        EXPECT_EQ(behaviour->GetDifficultyValue(), 0u) << "not linked yet";
        state.SetDifficulty(difficulty);
        actor.Enter(behaviour);
        // Moves to another difficulty before the second Enter. In the first round a value picked
        // anew would be 20, while the expected one stays 10.
        state.SetDifficulty(static_cast<uint16_t>((difficulty + 1) % 3));
        actor.Enter(behaviour);
        EXPECT_EQ(behaviour->GetDifficultyValue(), base.difficultyValues[difficulty]) << difficulty;
    }
}

TEST_F(BehaviourTest, TheStoredParametersAndTheTrackedActorAreAnswered) {
    archive::Behaviour base;
    base.animationIndex = -1;
    base.timeout = 2.5f;
    base.collisionMode = 1;
    base.releaseFlag = 1;
    base.flickerFlag = 1;
    base.reverseFlag = 1;
    base.client = kRecorder;
    base.trackedActor = kTarget;
    auto* state =
        Add<CAnimPlayBehavior>(archive::AnimPlayBehaviourRecord(base), GameClassId::AnimPlayBehavior);
    auto* plain = Add<CAnimPlayBehavior>(archive::AnimPlayBehaviourRecord({}), GameClassId::AnimPlayBehavior);
    actor.Enter(state);
    // The target is moved after Enter, so the answer (1, 2, 3) shows that the position is read
    // from the actor at the time of the call and not stored by Begin.
    target.transform.position = {1, 2, 3};
    EXPECT_EQ(state->GetAnimationIndex(), -1);
    EXPECT_FLOAT_EQ(state->GetFloatParam(), 2.5f);
    EXPECT_EQ(state->GetOption(), 1);
    EXPECT_EQ(state->IsFlickering(), 1);
    EXPECT_EQ(state->IsReversed(), 1);
    EXPECT_EQ(state->GetClient(), &recorder);
    const Vector3 tracked = state->GetTrackedPosition();
    EXPECT_EQ(Vector3Equal(tracked, {1, 2, 3}), 1);
    // Without a client or a tracked actor in the record the answers are null and the zero vector,
    // so callers need no check before asking for the position.
    actor.Enter(plain);
    EXPECT_EQ(plain->GetClient(), nullptr);
    EXPECT_EQ(Vector3Equal(plain->GetTrackedPosition(), {0, 0, 0}), 1);
}

TEST_F(BehaviourTest, TheRampFlagRestartsTheAnimationRampOverTheMovementLength) {
    actor.character = MovingCharacter(5.0f);
    for (const int32_t reversed : {0, 1}) {
        archive::Behaviour base;
        base.rampFlag = 1;
        base.reverseFlag = reversed;
        auto* state =
            Add<CAnimPlayBehavior>(archive::AnimPlayBehaviourRecord(base), GameClassId::AnimPlayBehavior);
        // Leaves the ramp at a length and phase that a restart must replace. If the length stayed
        // 100, the advance by 1 below would move the phase by 0.01 instead of 1 / 5 = 0.2.
        actor.animationRamp.Init(100.0f, 0.5f);
        actor.Enter(state);
        EXPECT_FLOAT_EQ(actor.animationRamp.GetPhase(), reversed ? 1.0f : 0.0f);
        // A reversed behaviour starts at phase 1 and is driven with negative steps, so it goes
        // from 1.0 to 0.8.
        actor.animationRamp.Advance(reversed ? -1.0f : 1.0f);
        EXPECT_FLOAT_EQ(actor.animationRamp.GetPhase(), reversed ? 0.8f : 0.2f) << "duration 5";
    }
    // Without the ramp flag Begin leaves the running ramp alone, so the phase stays at 0.5.
    archive::Behaviour keep;
    auto* state =
        Add<CAnimPlayBehavior>(archive::AnimPlayBehaviourRecord(keep), GameClassId::AnimPlayBehavior);
    actor.animationRamp.Init(100.0f, 0.5f);
    actor.Enter(state);
    EXPECT_FLOAT_EQ(actor.animationRamp.GetPhase(), 0.5f);
}

TEST_F(BehaviourTest, TheSoundSequencePlaysAlongTheAnimationPhase) {
    archive::Behaviour base;
    base.sounds = {{0.0f, kSample}, {0.5f, kSample}};
    auto* state =
        Add<CAnimPlayBehavior>(archive::AnimPlayBehaviourRecord(base), GameClassId::AnimPlayBehavior);
    // With a length of 1 the phase equals the elapsed time: the two frames reach 0.25, short of
    // the second cue, and then exactly 0.5, which counts as reached.
    actor.animationRamp.Init(1.0f, 0.0f);
    actor.Enter(state);
    EXPECT_EQ(channels.plays, 1) << "the cue at 0 plays on entry";
    actor.Frame(0.25f);
    EXPECT_EQ(channels.plays, 1);
    actor.Frame(0.25f);
    EXPECT_EQ(channels.plays, 2);
    // The record has no ramp flag, so the phase is still 0.5 here. The new play comes from the
    // sound sequence starting over, and entry adds one sound, not both.
    actor.Enter(state);
    EXPECT_EQ(channels.plays, 3) << "entering again rewinds";
}

TEST_F(BehaviourTest, RecordsWhoseFieldsOrTablesLeaveTheImageAreRefused) {
    const std::vector<uint8_t> whole =
        archive::AnimPlayBehaviourRecord(WithTransitions({{0x1, kNone, 0}})).GetBytes();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    std::vector<Case> cases;
    // Cuts the record itself short, so it must be refused before any table in it is looked at.
    cases.push_back({"short", std::vector<uint8_t>(whole.begin(), whole.begin() + 0x70), "record outside"});
    std::vector<uint8_t> transitions = whole;
    transitions[behavior_record::kTransitionsOffset + 2] = 2; // two entries, one stored
    cases.push_back({"transitions", transitions, "transition table"});
    std::vector<uint8_t> messages = whole;
    // Gives the empty enter-message table one entry at a place where the stored bytes do not hold
    // it.
    messages[behavior_record::kEnterMessagesOffset] = 0xF0;
    messages[behavior_record::kEnterMessagesOffset + 2] = 1;
    cases.push_back({"enter messages", messages, "enter-message table"});
    for (const Case& c : cases) {
        std::string error;
        const ResourceConstruction construction =
            stage.Construction(c.bytes, static_cast<int16_t>(GameClassId::AnimPlayBehavior), 0);
        // Build reports failure by returning null and filling error. The test looks for a fragment
        // of the text, which shows that the intended check refused the record and not an earlier
        // one.
        EXPECT_EQ(CAnimPlayBehavior::Build(construction, error), nullptr) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

// An entry that matches but leads to no behaviour ends the search. The second entry for 0x1 names
// a valid behaviour and is still not tried, and 999 lies beyond the entries of the stage.
TEST_F(BehaviourTest, ATransitionToAnEntryThatIsNoBehaviourIsNoTransition) {
    auto* state =
        Add<CAnimPlayBehavior>(archive::AnimPlayBehaviourRecord(WithTransitions(
                                   {{0x1, kTarget, 0}, {0x1, Next(1), 0}, {0x20, Reference{999}, 0}})),
                               GameClassId::AnimPlayBehavior);
    // Becomes entry 10, the one Next(1) names, and has to exist before Enter links the table.
    Add<CAnimPlayBehavior>(archive::AnimPlayBehaviourRecord({}), GameClassId::AnimPlayBehavior);
    actor.Enter(state);
    EXPECT_EQ(actor.RaiseEvent(0x1, 0), 0) << "the first entry for the event answers";
    EXPECT_EQ(actor.RaiseEvent(0x20, 0), 0);
    EXPECT_EQ(actor.state, state);
}

} // namespace
