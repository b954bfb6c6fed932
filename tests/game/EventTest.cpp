/*
 * Builds event objects from archive records, sends them messages and checks what arrives at the
 * clients, actors and component doubles around them. A reference in a record is the position at
 * which an object was added to the stage, so the order of Add, AddClient, AddActor and Build calls
 * decides what each number names. A test registers the components its event needs, builds the
 * event, sends it messages through Receive and then reads the doubles. The random events share one
 * generator that the fixture resets, so a test can predict their choices by drawing in step from
 * the same seed.
 */
#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "devices/sound/SampleDescriptor.h"
#include "game/front/state/GameStateHandler.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/animation/AnimationHandler.h"
#include "game/world/event/EventBounce.h"
#include "game/world/event/EventCreateDecal.h"
#include "game/world/event/EventCreateProjectile.h"
#include "game/world/event/EventDamage.h"
#include "game/world/event/EventList.h"
#include "game/world/event/EventNotify.h"
#include "game/world/event/EventPlaySample.h"
#include "game/world/event/EventRandom.h"
#include "game/world/event/EventRecord.h"
#include "game/world/event/EventRumble.h"
#include "game/world/event/EventSequence.h"
#include "game/world/event/EventSetMenuScreen.h"
#include "game/world/event/RandomNext.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/physics/PhysicCollDElement.h"
#include "game/world/physics/PhysicCollisionSystem.h"
#include "game/world/projectile/ProjectileSystem.h"
#include "menu/manager/MenuInterfaces.h"
#include "platform/TraceSink.h"
#include "tests/game/FlatGround.h"
#include "tests/game/PadDevices.h"
#include "tests/game/RecordingDoubles.h"
#include "tests/game/RecordingStage.h"
#include "tests/game/TestCharacter.h"
#include "tests/game/WorldObjectStage.h"
#include "tools/archive/EventRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Keeps the decals it is asked to play.
class DecalRecorder final : public IRVAnimationHandler {
public:
    // One play request. Exactly one of visual and character is filled in by the handler method
    // that was called, the other stays null, so a test can tell which of the two methods the event
    // chose.
    struct Play {
        IVisual* visual;
        ICharacter* character;
        // Kept as the caller's address and not copied, so a test can check whose transform was
        // passed; it may be read only while its owner lives.
        const ObjectTransform* placement;
        float duration;
    };
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVAnimationHandler*>(this),
                               {IRVUnknownId, IRVClientId, IRVAnimationHandlerId});
    }
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    void PlayCharacter(ICharacter* character, const ObjectTransform* placement, float duration) override {
        plays.push_back({nullptr, character, placement, duration});
    }
    void PlayObject(IVisual* visual, const ObjectTransform* placement, float duration) override {
        plays.push_back({visual, nullptr, placement, duration});
    }
    std::vector<Play> plays;
};

// The menu manager's stack of open screens, as far as the menu-screen event uses it.
class MenuStack final : public IRVMenuManager {
public:
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVMenuManager*>(this),
                               {IRVUnknownId, IRVClientId, IRVMenuManagerId});
    }
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    // Adds the screen without looking for a duplicate. An event that opened a screen twice would
    // therefore show up in opens instead of being hidden here.
    int32_t Open(IMenuScreen* screen) override {
        open.push_back(screen);
        ++opens;
        return 0;
    }
    IMenuScreen* Close() override { return nullptr; }
    void CloseAll() override {
        open.clear();
        ++closeAlls;
    }
    void Dismiss(IMenuScreen*) override {}
    // Answers from the recorded stack, so the reply changes with earlier Open and CloseAll calls.
    // The event's choice between opening, closing and doing nothing depends on this answer.
    int32_t IsOpen(IMenuScreen* screen) override {
        return std::count(open.begin(), open.end(), screen) ? 1 : 0;
    }
    int32_t Replace(IMenuScreen*, IMenuScreen*) override { return 0; }
    int32_t IsTop(IMenuScreen*) override { return 0; }
    IMenuScreen* GetOverlay() override { return nullptr; }
    void SetOverlay(IMenuScreen*) override {}
    void SetTransition(ICharacter*) override {}
    IMenuScreen* GetPending() override { return nullptr; }
    int32_t Push(IMenuScreen*) override { return 0; }
    int32_t Remove(IMenuScreen*) override { return 0; }
    IMenuScreen* Pop() override { return nullptr; }

    std::vector<IMenuScreen*> open;
    // Counts calls over the whole test and, unlike the open list, is not reset by CloseAll.
    int opens = 0;
    int closeAlls = 0;
};

// A menu screen of the scope; the event only passes it to the menu manager.
class ScreenEntry final : public IMenuScreen, public CResourceObject {
public:
    int32_t QueryInterface(uint32_t, void** out) override { return AnswerInterface(out, nullptr); }
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    int32_t Draw() override { return 0; }
    int32_t IsFocused() override { return 0; }
    void GetAnchor(uint8_t, int32_t*, int32_t*) override {}
    void SetParent(IMenuItem*) override {}
    void SetScreen(IMenuScreen*) override {}
    IMenuScreen* GetScreen() override { return this; }
    void SetId(int32_t) override {}
    int32_t GetId() override { return 0; }
    int32_t GetScreenValue1() override { return 0; }
    int32_t GetScreenValue2() override { return 0; }
    int32_t GetScreenValue3() override { return 0; }
};

// The doubles the events reach.
struct EventDoubles {
    SoundManagerDouble sounds;
    PadDeviceControl devices;
    // Bound to a part of devices, which must stay declared above it because members are
    // initialized in declaration order.
    ScriptedControllerEngine& engine = devices.pad;
    CActorManager manager;
    CGameStateHandler state;
    // The stage is given pointers to these elements. A deque leaves its elements in place when one
    // is added at the end, whereas a growing vector would move them and leave those pointers
    // dangling.
    std::deque<CSampleDescriptor> samples;
};

// Common fixture of the event tests. The doubles are an earlier base than the recording stage, so
// they are constructed before it and destroyed after it, and whatever the stage still refers to
// among them outlives it. Members of derived fixtures and locals of a test go before either.
class EventTest : public ::testing::Test, protected EventDoubles, protected RecordingStage {
protected:
    // The generator's state outlives a single test. Without the reset, the sequence of draws would
    // depend on which tests ran earlier, and the copies started from kRandomNextSeed would not
    // match.
    EventTest() { ResetEventRandom(); }

    // Sends the fire message through the client interface with p2 zero. The sender stands for
    // whoever set the event off, and p1 is only needed by events that read a touched object from
    // it.
    static void Fire(IRVClient* event, IRVUnknown* sender, uintptr_t p1 = 0) {
        event->Receive(sender, EventFireMessage, p1, 0);
    }
};

// Entries: 0 a placeholder, 1-3 clients; the sequence's entries at 0.2, 0.5, 0.5 and 0.8.
class EventSequenceTest : public EventTest {
protected:
    EventSequenceTest() {
        stage.Add(nullptr);
        for (int i = 0; i < 3; ++i) {
            AddClient();
        }
        // Built after the placeholder and the three clients, so that references 1 to 3 already
        // name them. Client 1 is used by the first and the last entry, and two entries share the
        // time 0.5.
        sequence = Build<CEventSequence>(
            archive::EventSequenceRecord({{0.2f, {1}}, {0.5f, {2}}, {0.5f, {3}}, {0.8f, {1}}}),
            event_sequence_record::kClassId);
    }
    // Adds up the fire messages of all clients, which gives the number of entries fired and not of
    // clients reached: client 1 counts twice once 0.2 and 0.8 have both passed.
    size_t Fired() const {
        size_t n = 0;
        for (const RecordingClient& c : clients) {
            n += c.Count(EventFireMessage);
        }
        return n;
    }

    CEventSequence* sequence = nullptr;
};

TEST_F(EventSequenceTest, FiresEachEntryOnceAsTheTimeComesAndRewinds) {
    struct Step {
        const char* what;
        bool rewind;
        float t;
        size_t firedTotal;
        int32_t cursor;
    };
    // The steps run on one sequence, so each row starts from the cursor the row before left. An
    // entry fires when its time is not above t: 0.5 fires the entries at 0.2, 0.5 and 0.5, giving
    // three. Rewind fires nothing and moves the cursor to the first entry whose time is not below
    // t. For 0.5 that is index 1, so both shared entries fire again and the total goes from 4 to
    // 6.
    const Step steps[] = {
        {"t 0 fires nothing", false, 0.0f, 0, 0},
        {"below the first", false, 0.1f, 0, 0},
        {"equal to two entries' time", false, 0.5f, 3, 3},
        {"the same t again", false, 0.5f, 3, 3},
        {"past the last", false, 1.0f, 4, 4},
        {"rewind below the first", true, 0.1f, 4, 0},
        {"rewind to a shared time", true, 0.5f, 4, 1},
        {"fire after that rewind", false, 0.5f, 6, 3},
        {"rewind beyond the last", true, 0.9f, 6, 4},
        {"nothing left", false, 1.0f, 6, 4},
    };
    for (const Step& step : steps) {
        if (step.rewind) {
            sequence->Rewind(step.t);
        } else {
            sequence->FireUntil(step.t, nullptr);
        }
        EXPECT_EQ(Fired(), step.firedTotal) << step.what;
        EXPECT_EQ(sequence->GetCursor(), step.cursor) << step.what;
    }
}

TEST_F(EventSequenceTest, SenderIsTheActorOrTheSequence) {
    RecordingActor& actor = AddActor({0, 0, 0});
    // Stops exactly at the first entry's time, so only client 1 is fired with the actor as sender.
    // The next call fires the two entries at 0.5 without an actor, and the sequence puts itself in
    // as sender.
    sequence->FireUntil(0.2f, &actor);
    sequence->FireUntil(0.5f, nullptr);
    ASSERT_EQ(clients[0].received.size(), 1u);
    EXPECT_EQ(clients[0].received[0].sender, &actor);
    ASSERT_EQ(clients[1].received.size(), 1u);
    EXPECT_EQ(clients[1].received[0].sender, static_cast<IRVUnknown*>(sequence));
    EXPECT_EQ(clients[1].received[0].p1, 0u);
}

TEST_F(EventSequenceTest, TicksAndStopReachEveryEntry) {
    float seconds = 0.02f;
    // The frame time travels as the address of a float in p1, so the variable must live until the
    // call returns. Both parameters have to reach the entries unchanged, which the last two checks
    // confirm.
    sequence->Receive(nullptr, EventTickMessage, reinterpret_cast<uintptr_t>(&seconds), 6);
    sequence->StopAll();
    // A fire message sent to the sequence itself starts no entry; only FireUntil does that, which
    // is why the fired total below stays zero.
    sequence->Receive(nullptr, EventFireMessage, 0, 0);
    // Client 1 holds two entries.
    EXPECT_EQ(clients[0].Count(EventTickMessage), 2u);
    EXPECT_EQ(clients[1].Count(EventTickMessage), 1u);
    EXPECT_EQ(clients[2].Count(EventStopMessage), 1u);
    EXPECT_EQ(Fired(), 0u);
    EXPECT_EQ(clients[1].received[0].p1, reinterpret_cast<uintptr_t>(&seconds));
    EXPECT_EQ(clients[1].received[0].p2, 6u);
}

TEST_F(EventTest, SequenceWithoutTableOrWithBrokenEntriesIsSafe) {
    // No placeholder is added here, so the client sits at index 0 and the reference {0} further
    // down names it, unlike in the tests that begin with a null entry.
    AddClient();
    auto* empty = Build<CEventSequence>(archive::EventSequenceRecord({}), event_sequence_record::kClassId);
    empty->FireUntil(1.0f, nullptr);
    empty->Rewind(0.5f);
    EXPECT_EQ(empty->GetCursor(), 0);
    // An entry naming no object is passed over.
    auto* broken = Build<CEventSequence>(archive::EventSequenceRecord({{0.1f, {40}}, {0.2f, {0}}}),
                                         event_sequence_record::kClassId);
    // The cursor still moves past the entry that names nothing. It ends at 2 with one message
    // delivered, so a missing object does not hold up the entries after it.
    broken->FireUntil(1.0f, nullptr);
    EXPECT_EQ(broken->GetCursor(), 2);
    EXPECT_EQ(clients[0].Count(EventFireMessage), 1u);

    // A table past the record's end is refused.
    archive::RecordBuilder outside = archive::EventSequenceRecord({});
    outside.SetU16(event_sequence_record::kTableOffset, 0x100)
        .SetU16(event_sequence_record::kTableOffset + 2, 3);
    std::string error;
    // Build is called directly here because both outcomes matter: a null result and a message that
    // tells why.
    EXPECT_EQ(CEventSequence::Build(stage.Construction(outside, 10202), error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_F(EventTest, ListPassesEveryMessageOnInOrderOrToOneAtRandom) {
    stage.Add(nullptr);
    for (int i = 0; i < 3; ++i) {
        AddClient();
    }
    // The middle reference names the null placeholder and has to be skipped without ending the
    // walk, since client 3 is listed after it. Client 2 is not listed and must stay untouched.
    auto* all =
        Build<CEventList>(archive::EventListRecord({{1}, {0}, {3}}, false), event_list_record::kClassId);
    RecordingActor& sender = AddActor({0, 0, 0});
    all->Receive(&sender, SignalMessage, 7, 9);
    for (size_t i : {0u, 2u}) {
        ASSERT_EQ(clients[i].received.size(), 1u);
        EXPECT_EQ(clients[i].received[0].sender, &sender);
        EXPECT_EQ(clients[i].received[0].message, SignalMessage);
        EXPECT_EQ(clients[i].received[0].p1, 7u);
        EXPECT_EQ(clients[i].received[0].p2, 9u);
    }
    EXPECT_TRUE(clients[1].received.empty());

    auto* random =
        Build<CEventList>(archive::EventListRecord({{1}, {2}, {3}}, true), event_list_record::kClassId);
    // A second copy of the generator, started from the same seed. The random list takes one draw
    // for each fire and uses its remainder by the number of entries, so a draw of 7 among three
    // entries picks index 1. The totals agree only while nothing else draws in between.
    uint32_t state = kRandomNextSeed;
    std::vector<size_t> expected(3, 0);
    for (int i = 0; i < 12; ++i) {
        ++expected[RandomNext(state) % 3];
        Fire(random, &sender);
    }
    for (size_t i = 0; i < 3; ++i) {
        // Counts fire messages alone, so the signal that clients 1 and 3 got from the first list
        // does not disturb the comparison.
        EXPECT_EQ(clients[i].Count(EventFireMessage), expected[i]) << i;
    }
}

TEST_F(EventTest, RandomListWithOneOrNoEntry) {
    stage.Add(nullptr);
    RecordingClient& only = AddClient();
    auto* one = Build<CEventList>(archive::EventListRecord({{1}}, true), event_list_record::kClassId);
    // With no entries there is nothing to take a remainder by, and a remainder by zero is
    // undefined in C++. Firing this list must therefore return before any choice is made.
    auto* none = Build<CEventList>(archive::EventListRecord({}, true), event_list_record::kClassId);
    for (int i = 0; i < 5; ++i) {
        Fire(one, nullptr);
        Fire(none, nullptr);
    }
    EXPECT_EQ(only.Count(EventFireMessage), 5u);
}

// Each event is built with a reference to the index it is about to take itself: 2, 3 and 4, after
// the placeholder and the client. Adding another object before them would shift these numbers and
// the links would no longer be cycles.
TEST_F(EventTest, CyclesInTheLinksEndAtOnce) {
    stage.Add(nullptr);
    RecordingClient& client = AddClient();
    // Entry 2 is the list itself, entry 3 the notify that fires itself, entry 4 the sequence that holds
    // itself.
    auto* list =
        Build<CEventList>(archive::EventListRecord({{2}, {1}, {2}}, false), event_list_record::kClassId);
    auto* notify = Build<CEventNotify>(archive::EventNotifyRecord({3}, 0, EventFireMessage, 0, 0),
                                       event_notify_record::kClassId);
    auto* sequence = Build<CEventSequence>(archive::EventSequenceRecord({{0.1f, {4}}, {0.2f, {1}}}),
                                           event_sequence_record::kClassId);
    // The list meets itself before and after the client. Without a stop on re-entry the calls
    // would nest until the stack ran out; with it the inner calls deliver nothing, so the client
    // gets exactly one message.
    Fire(list, nullptr);
    Fire(notify, nullptr);
    float seconds = 0.02f;
    sequence->Receive(nullptr, EventTickMessage, reinterpret_cast<uintptr_t>(&seconds), 0);
    EXPECT_EQ(client.Count(EventFireMessage), 1u);
    EXPECT_EQ(client.Count(EventTickMessage), 1u);
}

TEST_F(EventTest, StoredMessagesCarryNoAddresses) {
    stage.Add(nullptr);
    RecordingClient& client = AddClient();
    // Has to exist before the events are built and fired so that it collects the refusal text
    // checked at the end.
    platform::TraceCapture traces;
    // A stored number would be read as a damage record, a contact or a frame time.
    for (uint32_t message : {DamageMessage, ContactMessage, ActorUpdateMessage, SaveStateMessage}) {
        auto* notify = Build<CEventNotify>(archive::EventNotifyRecord({1}, 0, message, 0x1234, 0),
                                           event_notify_record::kClassId);
        // The record names the client as target, so a null target shows that the message was
        // already rejected while building. Firing the event afterwards must then send nothing.
        EXPECT_EQ(notify->GetTarget(), nullptr);
        Fire(notify, nullptr);
    }
    EXPECT_TRUE(client.received.empty());
    EXPECT_NE(traces.Text().find("Stored message 0x22000003 refused"), std::string::npos);
}

TEST_F(EventTest, BounceThrowsOnlyActorsStraightUp) {
    RecordingActor& actor = AddActor({1, 2, 3});
    RecordingClient& client = AddClient();
    auto* bounce = Build<CEventBounce>(archive::EventBounceRecord(), event_bounce_record::kClassId);
    // The sender is the object to be thrown. Only the first call passes an actor; a plain client
    // and a null sender must be left alone.
    Fire(bounce, &actor);
    Fire(bounce, &client);
    Fire(bounce, nullptr);
    ASSERT_EQ(actor.bounces.size(), 1u);
    EXPECT_EQ(actor.bounces[0].z, 4.0f);
    EXPECT_EQ(actor.bounces[0].x, 0.0f);
    // The throw reaches the actor in its own name: the sender of the message is the actor and not
    // the event.
    EXPECT_EQ(actor.received[0].sender, &actor);
    EXPECT_TRUE(client.received.empty());
}

TEST_F(EventTest, NotifySendsItsMessageToTheTargetOrTheComponent) {
    stage.Add(nullptr);
    RecordingClient& target = AddClient();
    RecordingClient component;
    constexpr uint32_t kComponent = 0x3990000;
    RegisterComponent(kComponent, &component, 15);
    // Names both a target and a component, and the target takes precedence: the component ends up
    // with one message, the one from the second event, whose target is the null placeholder.
    auto* toTarget = Build<CEventNotify>(archive::EventNotifyRecord({1}, kComponent, SignalMessage, 3, 4),
                                         event_notify_record::kClassId);
    auto* toComponent = Build<CEventNotify>(archive::EventNotifyRecord({0}, kComponent, TriggerMessage, 5, 6),
                                            event_notify_record::kClassId);
    RecordingActor& sender = AddActor({0, 0, 0});
    Fire(toTarget, &sender);
    Fire(toComponent, &sender);
    // A tick is not a fire, so the target's count must stay at one.
    toTarget->Receive(&sender, EventTickMessage, 0, 0);
    ASSERT_EQ(target.received.size(), 1u);
    EXPECT_EQ(target.received[0].message, SignalMessage);
    EXPECT_EQ(target.received[0].sender, &sender);
    EXPECT_EQ(target.received[0].p1, 3u);
    EXPECT_EQ(target.received[0].p2, 4u);
    ASSERT_EQ(component.received.size(), 1u);
    EXPECT_EQ(component.received[0].message, TriggerMessage);
    EXPECT_EQ(component.received[0].p2, 6u);
}

TEST_F(EventTest, DamageSendsAWholeRecordWithFreshSerials) {
    RegisterComponent(ActorManagerId, &manager, 6);
    stage.Add(nullptr);
    RecordingActor& target = AddActor({0, 0, 0});
    // Fills index 2, which puts the sequence built next at index 3, the number data.sequence
    // refers to.
    stage.Add(nullptr);
    auto* sequence = Build<CEventSequence>(archive::EventSequenceRecord({}), event_sequence_record::kClassId);
    archive::EventDamageData data;
    data.target = {1};
    data.amount = 3;
    data.push = {1.0f, 2.0f, 0.5f};
    data.character = OnePartCharacter();
    data.sequence = {3};
    auto* aimed = Build<CEventDamage>(archive::EventDamageRecord(data), event_damage_record::kClassId);
    // Same data with target, character and sequence removed; amount and push stay. This event can
    // only hit an object that is handed to it when it fires.
    data.target = {0};
    data.character.reset();
    data.sequence = {0};
    auto* open = Build<CEventDamage>(archive::EventDamageRecord(data), event_damage_record::kClassId);
    RecordingActor& toucher = AddActor({5, 5, 5});

    Fire(aimed, &toucher);
    Fire(aimed, &toucher);
    // The receiver gets p1 as a bare number, so the pointer is first converted to the client
    // interface. With several base classes that address can differ from the address of the actor
    // itself.
    Fire(open, &toucher, reinterpret_cast<uintptr_t>(static_cast<IRVClient*>(&toucher)));
    // Without a stored target and without p1 nobody is hit. The sender alone does not become the
    // victim, so the toucher's count stays at one.
    Fire(open, &toucher);

    ASSERT_EQ(target.damage.size(), 2u);
    const DamageRecord& hit = target.damage[0];
    EXPECT_EQ(target.received[0].sender, static_cast<IRVUnknown*>(aimed));
    EXPECT_EQ(hit.amount, 3);
    EXPECT_EQ(hit.push.y, 2.0f);
    EXPECT_EQ(hit.push.z, 0.5f);
    EXPECT_NE(hit.fatalCharacter, nullptr);
    EXPECT_EQ(hit.fatalSequence, sequence);
    EXPECT_EQ(hit.touched, nullptr);
    EXPECT_EQ(hit.ignoreProtection, 0u);
    // Two fires of one event must not share a serial, or a receiver comparing serials could not
    // tell the second hit from the first.
    EXPECT_NE(target.damage[1].serial, hit.serial);
    ASSERT_EQ(toucher.damage.size(), 1u);
    EXPECT_EQ(toucher.damage[0].fatalCharacter, nullptr);
    EXPECT_EQ(toucher.damage[0].fatalSequence, nullptr);
}

TEST_F(EventTest, RumbleRunsForItsDurationOnTicks) {
    RegisterComponent(DeviceControlId, &devices, 2);
    auto* rumble = Build<CEventRumble>(archive::EventRumbleRecord(0.5f), event_rumble_record::kClassId);
    using V = ScriptedControllerEngine::Vibration;
    const V on{255, 255, 0};
    const V off{0, 0, 0};
    struct Step {
        const char* what;
        uint32_t message;
        float seconds;
        std::vector<V> vibrations;
    };
    // Each row lists the whole history of vibration calls so far, not just the new one. After the
    // second fire 0.5 s are left; one tick of 0.3 leaves 0.2, and the next uses that up and sends
    // the off command once. Stop sends it again even though the motor is already off.
    const Step steps[] = {
        {"a tick before any fire", EventTickMessage, 0.3f, {}},
        {"fire", EventFireMessage, 0.0f, {on}},
        {"part of the time", EventTickMessage, 0.3f, {on}},
        {"fired again: full time anew", EventFireMessage, 0.0f, {on, on}},
        {"not over yet", EventTickMessage, 0.3f, {on, on}},
        {"over", EventTickMessage, 0.3f, {on, on, off}},
        {"no more after the end", EventTickMessage, 0.3f, {on, on, off}},
        {"stop", EventStopMessage, 0.0f, {on, on, off, off}},
    };
    for (const Step& step : steps) {
        float seconds = step.seconds;
        rumble->Receive(nullptr, step.message, reinterpret_cast<uintptr_t>(&seconds), 0);
        EXPECT_EQ(engine.vibrations, step.vibrations) << step.what;
    }
}

TEST_F(EventTest, RumbleInATimedSequenceFollowsTheClock) {
    RegisterComponent(DeviceControlId, &devices, 2);
    stage.Add(nullptr);
    Build<CEventRumble>(archive::EventRumbleRecord(0.1f), event_rumble_record::kClassId);
    auto* sequence =
        Build<CEventSequence>(archive::EventSequenceRecord({{0.25f, {1}}}), event_sequence_record::kClassId);
    // An owner steps its animation phase by the frame seconds over one second.
    float phase = 0.0f;
    int framesUntilOff = -1;
    // The limit of 50 frames, one second, ends the loop if the off command never comes; the check
    // on the number of vibrations then fails instead of the test hanging.
    for (int frame = 1; frame <= 50 && framesUntilOff < 0; ++frame) {
        float seconds = 0.02f;
        phase += seconds;
        // The tick goes out before FireUntil, so the frame that fires the rumble does not use up
        // any of its time. It fires in frame 13, at 0.26, and frames 14 to 18 make up the 0.1 s.
        // In the opposite order it would end in frame 17.
        sequence->Receive(nullptr, EventTickMessage, reinterpret_cast<uintptr_t>(&seconds), 6);
        sequence->FireUntil(phase, nullptr);
        if (engine.vibrations.size() == 2) {
            framesUntilOff = frame;
        }
    }
    ASSERT_EQ(engine.vibrations.size(), 2u);
    EXPECT_EQ(engine.vibrations[0].left, 255);
    EXPECT_EQ(engine.vibrations[1].left, 0);
    // Fired at 0.26 s, off five ticks of 0.02 s later.
    EXPECT_EQ(framesUntilOff, 18);
}

TEST_F(EventTest, MenuScreenOpensOrClosesAll) {
    MenuStack menus;
    RegisterComponent(MenuManagerId, &menus, 20);
    stage.Add(nullptr);
    ScreenEntry screen;
    stage.Add(&screen);
    auto* opener = Build<CEventSetMenuScreen>(archive::EventSetMenuScreenRecord({1}, false),
                                              event_set_menu_screen_record::kClassId);
    auto* toggler = Build<CEventSetMenuScreen>(archive::EventSetMenuScreenRecord({1}, true),
                                               event_set_menu_screen_record::kClassId);
    // The four fires form one sequence on the same menu stack: the first opens the screen, the
    // second finds it open and does nothing, the third closes everything, and the fourth finds the
    // stack empty and opens the screen again.
    Fire(opener, nullptr);
    EXPECT_EQ(menus.opens, 1);
    Fire(opener, nullptr);
    EXPECT_EQ(menus.opens, 1) << "an open screen without the close flag";
    EXPECT_EQ(menus.closeAlls, 0);
    Fire(toggler, nullptr);
    EXPECT_EQ(menus.closeAlls, 1);
    Fire(toggler, nullptr);
    EXPECT_EQ(menus.opens, 2);
}

// Entries: 0 none, 1-3 samples at 100, 200 and 300 Hz.
class PlaySampleTest : public EventTest {
protected:
    PlaySampleTest() {
        RegisterComponent(SFXManagerId, &sounds, 5);
        RegisterComponent(GameStateHandlerId, &state, 15);
        stage.Add(nullptr);
        // Adds the samples after the placeholder, so reference 1 gives 100 Hz, 2 gives 200 and 3
        // gives 300. The tests recognise a sample by its frequency.
        for (float frequency : {100.0f, 200.0f, 300.0f}) {
            SoundParams params;
            params.frequency = frequency;
            stage.Add(&samples.emplace_back(params));
        }
    }
    CEventPlaySample* Make(archive::Reference sample, const std::vector<archive::Reference>& perLanguage,
                           float spread, int32_t chance) {
        return Build<CEventPlaySample>(archive::EventPlaySampleRecord(sample, perLanguage, spread, chance),
                                       event_play_sample_record::kClassId);
    }
};

TEST_F(PlaySampleTest, PlaysByChance) {
    auto* always = Make({1}, {}, 0.0f, 100);
    auto* never = Make({1}, {}, 0.0f, 0);
    // Follows the event's generator. Without a spread a fire takes one draw, so one RandomNext for
    // each fire keeps the two in step, and the first loop has to draw even though it ignores the
    // value.
    uint32_t draws = kRandomNextSeed;
    constexpr int kFires = 3000;
    int expectedNever = 0;
    for (int i = 0; i < kFires; ++i) {
        Fire(always, nullptr);
        RandomNext(draws);
    }
    EXPECT_EQ(sounds.plays, kFires);
    for (int i = 0; i < kFires; ++i) {
        // A chance of 0 still plays when the low 12 bits of the draw are all zero, one value in
        // 4096. The plays are therefore predicted from the draws and not expected to be none.
        expectedNever += (RandomNext(draws) & 0xFFF) == 0 ? 1 : 0;
        Fire(never, nullptr);
    }
    EXPECT_EQ(sounds.plays, kFires + expectedNever);
}

TEST_F(PlaySampleTest, SpreadsTheFrequencyAndFollowsTheActor) {
    auto* event = Make({1}, {}, 50.0f, 100);
    EXPECT_EQ(event->GetBaseFrequency(), 100.0f);
    RecordingActor& actor = AddActor({1, 2, 3});
    uint32_t draws = kRandomNextSeed;
    for (int i = 0; i < 20; ++i) {
        Fire(event, &actor);
        // The first draw of a fire decides on the chance and is skipped here; the second sets the
        // frequency. A low 12-bit value of 0 gives 50 Hz, 2048 gives 100 and 4095 gives just under
        // 150, so the upper bound is exclusive.
        RandomNext(draws);
        const float expected =
            static_cast<float>(RandomNext(draws) & 0xFFF) * 50.0f / 2048.0f - 50.0f + 100.0f;
        const float frequency = event->GetInstance().GetFrequency();
        // Compared exactly, so reordering the arithmetic above may change the last bit and break
        // the match. The base is 100 at every fire: the spread does not build up from one play to
        // the next.
        EXPECT_EQ(frequency, expected);
        EXPECT_GE(frequency, 50.0f);
        EXPECT_LT(frequency, 150.0f);
    }
}

TEST_F(PlaySampleTest, PlaysWhereTheActorStoodEvenAfterItIsGone) {
    auto* event = Make({1}, {}, 0.0f, 100);
    // Kept outside the stage so that it can be destroyed in the middle of the test.
    auto actor = std::make_unique<RecordingActor>();
    actor->transform.position = {7, 8, 9};
    Fire(event, actor.get());
    actor.reset();
    Fire(event, nullptr);
    ASSERT_EQ(sounds.plays, 2);
    // The double holds a pointer to the position, read here after the actor is gone. It must
    // therefore lead to storage that outlives the actor; the actor's own transform would be freed
    // memory by now. The second fire has no sender and leaves the old position in place.
    ASSERT_NE(sounds.lastPosition, nullptr);
    EXPECT_EQ(sounds.lastPosition[0], 7.0f);
    EXPECT_EQ(sounds.lastPosition[2], 9.0f);
}

TEST_F(PlaySampleTest, TakesTheLanguageEntry) {
    struct Case {
        int32_t language;
        float frequency;
    };
    for (const Case c :
         {Case{-1, 100.0f}, Case{0, 100.0f}, Case{2, 300.0f}, Case{3, 100.0f}, Case{9, 100.0f}}) {
        // Set before Make, so that the language is already known when the event is built.
        state.SetLanguage(c.language);
        // The plain sample reference is null, so the frequency can only come from the language
        // list. Language 2 picks the third entry, while -1, 3 and 9 lie outside the list and fall
        // back to the first.
        EXPECT_EQ(Make({0}, {{1}, {2}, {3}}, 0.0f, 100)->GetBaseFrequency(), c.frequency) << c.language;
    }
    // No sample at all: an unbound instance that plays nothing.
    auto* silent = Make({0}, {}, 0.0f, 100);
    EXPECT_EQ(silent->GetInstance().GetParams(), nullptr);
    Fire(silent, nullptr);
    EXPECT_EQ(sounds.plays, 0);
}

TEST_F(EventTest, DecalPlaysAtTheActorOrItsPart) {
    DecalRecorder animations;
    RegisterComponent(AnimationHandlerId, &animations, 15);
    RecordingActor& actor = AddActor({4, 5, 6});
    RecordingClient& client = AddClient();
    auto* decal = Build<CEventCreateDecal>(archive::EventCreateDecalRecord({0}, OnePartCharacter(), 0.75f, 3),
                                           event_create_decal_record::kClassId);
    auto* nothing = Build<CEventCreateDecal>(archive::EventCreateDecalRecord({0}, std::nullopt, 1.0f, -1),
                                             event_create_decal_record::kClassId);
    // Of the three fires only this one leaves a play: the next has a sender that is no actor, and
    // the last has neither a visual nor a character to show.
    Fire(decal, &actor);
    Fire(decal, &client);
    Fire(nothing, &actor);
    ASSERT_EQ(animations.plays.size(), 1u);
    EXPECT_NE(animations.plays[0].character, nullptr);
    // The actor has no character: its own transform.
    EXPECT_EQ(animations.plays[0].placement, &actor.transform);
    EXPECT_EQ(animations.plays[0].duration, 0.75f);
}

class ProjectileEventTest : public EventTest {
protected:
    // The projectile and collision doubles are registered before the event is built. Both are
    // members of this fixture and so are already constructed when this body runs.
    ProjectileEventTest() {
        RegisterComponent(ProjectileSystemId, &shots, 15);
        RegisterComponent(PhysicCollisionSystemId, &physics, 15);
        event = Build<CEventCreateProjectile>(
            archive::EventCreateProjectileRecord(OnePartCharacter(), OnePartCharacter(), -1, 10.0f, 1),
            event_create_projectile_record::kClassId);
    }

    ProjectileSystemDouble shots;
    CPhysicCollisionSystem physics;
    CEventCreateProjectile* event = nullptr;
};

TEST_F(ProjectileEventTest, FiresAtTheTargetThenStraightAhead) {
    RecordingActor& shooter = AddActor({100, 0, 50});
    RecordingActor& target = AddActor({400, 300, 20});
    // The target serves for one shot only. The second fire finds none and shoots along the
    // shooter's facing instead.
    event->SetTarget(&target);
    Fire(event, &shooter);
    EXPECT_EQ(event->GetTarget(), nullptr) << "a shot clears the target";
    Fire(event, &shooter);
    // Facing straight up: no horizontal facing, the shot ends where it starts.
    shooter.transform.rotation = {{1, 0, 0, 0, 0, 1, 0, -1, 0}};
    // With no horizontal part left in the facing, scaling it to unit length would divide by zero
    // and give values that are not numbers, which the finite checks below would catch.
    Fire(event, &shooter);
    ASSERT_EQ(shots.shots.size(), 3u);
    const ProjectileSystemDouble::Shot& aimed = shots.shots[0];
    EXPECT_EQ(aimed.start.x, 100.0f);
    EXPECT_EQ(aimed.end.x, 400.0f);
    // The target's height of 20 plus the 10 given in the record.
    EXPECT_EQ(aimed.end.z, 30.0f);
    EXPECT_EQ(aimed.speed, 1000.0f);
    EXPECT_EQ(aimed.arc, 0.0f);
    EXPECT_EQ(aimed.damage, 1);
    EXPECT_EQ(aimed.mask, 1u);
    EXPECT_NE(aimed.shadow, nullptr);
    EXPECT_EQ(aimed.shadowScale, 1.0f);
    Vector3 facing;
    // The rotation was replaced for the third shot, so identity is put back to read the facing the
    // second shot used. Its column 1 is (0, 1, 0), which puts that shot's end at (100, 2000, 50).
    shooter.transform.rotation.SetIdentity().GetColumn(facing, 1);
    EXPECT_EQ(shots.shots[1].end.x, 100.0f + 2000.0f * facing.x);
    EXPECT_EQ(shots.shots[1].end.y, 2000.0f * facing.y);
    EXPECT_EQ(shots.shots[1].end.z, 50.0f);
    const Vector3& still = shots.shots[2].end;
    EXPECT_TRUE(std::isfinite(still.x) && std::isfinite(still.y));
    EXPECT_EQ(still.x, 100.0f);
    EXPECT_EQ(still.y, 0.0f);
}

TEST_F(ProjectileEventTest, GroundAboveTheAimRaisesIt) {
    // Reaches 5000 units each way, so it lies under the aimed shot's end at 300 as well as under
    // the straight shot's end 2000 units ahead.
    FlatGround ground(-5000, -5000, 5000, 5000, 80.0f);
    CPhysicCollDElement node;
    node.descriptor = &ground.descriptor;
    physics.Add(&node);
    RecordingActor& shooter = AddActor({0, 0, 100});
    RecordingActor& target = AddActor({300, 0, 0});
    event->SetTarget(&target);
    Fire(event, &shooter);
    Fire(event, &shooter);
    ASSERT_EQ(shots.shots.size(), 2u);
    // The aim would be at 0 + 10 = 10, below the ground at 80, and is raised to it. The second
    // shot has no target and aims at the shooter's own height of 100, which the ground does not
    // reach.
    EXPECT_EQ(shots.shots[0].end.z, 80.0f);
    EXPECT_EQ(shots.shots[1].end.z, 100.0f) << "ground below the aim leaves it";
    // The node and the ground are locals and are destroyed before the fixture's collision system,
    // which would otherwise be left holding a pointer to a dead node.
    physics.Remove(&node);
}

TEST_F(EventTest, ProjectileEventNeedsItsProjectile) {
    archive::RecordBuilder record =
        archive::EventCreateProjectileRecord(OnePartCharacter(), std::nullopt, -1, 0.0f, 1);
    // Clears the projectile reference in an otherwise complete record, so that its absence is the
    // one reason for Build to refuse.
    record.SetU32(event_create_projectile_record::kProjectileOffset, 0);
    std::string error;
    EXPECT_EQ(CEventCreateProjectile::Build(stage.Construction(record, 10206), error), nullptr);
    EXPECT_FALSE(error.empty());
}

} // namespace
