/*
 * Drives a single state actor by messages and checks how it moves between states. The states are
 * scripted objects whose transitions, flags and answers the test sets directly; they write their
 * begin and end calls to one shared log, while doubles record kills, sounds, drawn effects and
 * damage dealt. The fixture puts fixed entries on a stage, adds the scripted states behind them,
 * builds the actor from an archive record and wakes it as the actor manager would. From there each
 * test sends updates, hits, contacts or signals and compares the current state, the health and the
 * recorded calls. States have to be added before the record that names them, since references are
 * entry numbers.
 */
#include "tests/game/RecordingDoubles.h"
#include "tests/game/StandingActor.h"
#include "tests/game/TestCharacter.h"
#include "tests/game/WorldObjectStage.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "devices/sound/SampleDescriptor.h"
#include "game/front/state/GameStateHandler.h"
#include "game/world/behaviour/BehaviorActor.h"
#include "game/world/behaviour/StateActorBehavior.h"
#include "game/world/collision/LogicCollisionSystem.h"
#include "game/world/message/GameMessages.h"
#include "game/world/physics/PhysicCollisionSystem.h"
#include "game/world/stateactor/CarriedPickUp.h"
#include "game/world/stateactor/StateActor.h"
#include "game/world/stateactor/StateActorRecord.h"
#include "graphics/camera/Visual.h"
#include "graphics/transform/TransformationRecord.h"
#include "platform/TraceSink.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/StateActorRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

namespace event = behavior_event;

// A state whose answers the test sets; it logs its Begin and End calls by name and copies its state words
// into the actor as the behaviour base does.
class ScriptedBehaviour final : public CResourceObject, public IRVStateActorBehavior {
public:
    // One edge of the state graph. The target is a plain pointer, so the state it names must stay
    // where it is for the whole test.
    struct Transition {
        uint32_t event;
        uint32_t param;
        ScriptedBehaviour* target;
    };

    // The log is held by reference, so the states of a test write into one list and the order of
    // calls across states can be compared.
    ScriptedBehaviour(std::string name, std::vector<std::string>& log) : name(std::move(name)), log_(log) {}

    // The order matters: the call is logged and the state words are set before the enter message
    // goes out, because that message may come back to the same actor and begin another state
    // inside this call. The kill comes last.
    void Begin(IBehaviorActor* actor) override {
        log_.push_back("begin " + name);
        actor->SetStateWords(collisionMode, wordB, wordC);
        if (enterTarget) {
            enterTarget->Receive(actor->GetActor(), enterMessage, 0, 0);
        }
        if (kill) {
            actor->KillSelf();
        }
    }
    void End() override { log_.push_back("end " + name); }
    void Update(float dt) override { updates.push_back(dt); }
    void PostUpdate(float dt) override { postUpdates.push_back(dt); }
    void Draw() override { ++draws; }
    // The first match in the order of the On calls wins. The parameter counts only for contacts
    // and signals: a transition on signal 7 is not found for signal 6, while a trigger matches
    // whatever its parameter is. Null means that the state stays.
    IRVStateActorBehavior* GetTransition(uint32_t e, uint32_t param) override {
        for (const Transition& t : transitions) {
            if (t.event == e && ((e != event::kContact && e != event::kSignal) || t.param == param)) {
                return t.target;
            }
        }
        return nullptr;
    }
    uint32_t GetDifficultyValue() override { return difficultyValue; }
    int32_t GetAnimationIndex() override { return animationIndex; }
    // Joins the bits of the events that have a transition, so the mask and GetTransition cannot
    // disagree about what the state listens to.
    uint32_t GetEventMask() override {
        uint32_t mask = 0;
        for (const Transition& t : transitions) {
            mask |= t.event;
        }
        return mask;
    }
    int32_t GetCollisionMode() override { return collisionMode; }
    float GetFloatParam() override { return timeout; }
    IRVClient* GetClient() override { return client; }
    Vector3 GetTrackedPosition() override { return tracked; }
    int32_t GetOption() override { return option; }
    int32_t IsFlickering() override { return flickering; }
    int32_t IsReversed() override { return reversed; }

    // Appends without replacing: a second transition for the same event and parameter would never
    // be reached.
    void On(uint32_t e, ScriptedBehaviour& target, uint32_t param = 0) {
        transitions.push_back({e, param, &target});
    }

    std::string name;
    std::vector<Transition> transitions;
    // Index 0 plays the first animation; a test sets -1 for a state without one.
    int32_t animationIndex = 0;
    int32_t collisionMode = 0;
    uint32_t wordB = 0;
    uint32_t wordC = 0;
    uint32_t difficultyValue = 0;
    // Long enough that no test reaches the time-out by accident; the time-out test lowers it to
    // 0.5.
    float timeout = 1000.0f;
    IRVClient* client = nullptr;
    // The zero vector means that there is nothing to track.
    Vector3 tracked{0.0f, 0.0f, 0.0f};
    int32_t option = 0;
    int32_t flickering = 0;
    int32_t reversed = 0;
    bool kill = false;
    // When set, Begin sends enterMessage to this client with the actor as sender.
    IRVClient* enterTarget = nullptr;
    uint32_t enterMessage = 0;
    std::vector<float> updates;
    std::vector<float> postUpdates;
    int draws = 0;

private:
    std::vector<std::string>& log_;
};

// Counts the times it is drawn.
class EffectVisual final : public CResourceObject, public IVisual {
public:
    IVisualInstance* GetInstance() override { return nullptr; }
    void Reserved2(IVisualInstance*) override {}
    I3DCollisionObject* GetCollisionObject() override { return nullptr; }
    int32_t GetTypeCode() const override { return 0; }
    // Keeps the position of each call, so a test can check both how often and where the effect
    // appeared.
    void Draw(const ObjectTransform& placement, int32_t, float) override {
        drawnAt.push_back(placement.position);
    }

    std::vector<Vector3> drawnAt;
};

// A carried power-up.
class CarriedPickUp final : public StandingActor, public ICarriedPickUp {
public:
    // Counts the one message by which a carrier releases it; other messages are ignored.
    uintptr_t Receive(IRVUnknown*, uint32_t message, uintptr_t, uintptr_t) override {
        if (message == SpawnAtSenderMessage) {
            ++spawns;
        }
        return 0;
    }
    void Hide() override { ++hides; }
    void SetActivityWindow(float start, float end) override { window = {start, end}; }

    int spawns = 0;
    int hides = 0;
    // Starts at values no test passes, so a window that was never handed over shows up as a
    // difference.
    std::pair<float, float> window{-1.0f, -1.0f};
};

// The box of the characters' part.
constexpr archive::Box kBox{{-10, -10, 0}, {10, 10, 40}};

constexpr archive::Reference kPlacement{1};
constexpr archive::Reference kSound{2};
constexpr archive::Reference kHitEffect{3};
constexpr archive::Reference kDeathEffect{4};
// Passed to the build as the actor's key; the same value is expected back in the list of killed
// actors and from the id query.
constexpr uint32_t kKey = 0x00030007;

// Entries: 1 the placement at (100, 0, 0), 2 the armour sound, 3 a hit effect, 4 a death effect; the states
// the test adds follow.
class StateActorTest : public ::testing::Test {
protected:
    // The null entry takes index 0, where a reference means none, so the four objects after it get
    // the numbers of the constants above and the first state lands on 5.
    StateActorTest() {
        RegisterComponent(ActorManagerId, &actors, 6);
        RegisterComponent(LogicCollisionSystemId, &logic, 15);
        RegisterComponent(PhysicCollisionSystemId, &physics, 15);
        RegisterComponent(GameStateHandlerId, &gameState, 15);
        RegisterComponent(SFXManagerId, &sounds, 5);
        stage.Add(nullptr);
        archive::Pose pose;
        pose.position = {100.0f, 0.0f, 0.0f};
        stage.AddTransformation(archive::TransformationRecord(pose), TransformationTypeId);
        stage.Add(&sample);
        stage.Add(&hitEffect);
        stage.Add(&deathEffect);
    }

    // The states live in a deque because adding to its end leaves references to earlier elements
    // valid; a test holds several of them while it adds more. A state must also be added before
    // any other object of the test, or the number Entry works out no longer fits.
    ScriptedBehaviour& State(const std::string& name) {
        ScriptedBehaviour& state = states.emplace_back(name, log);
        stage.Add(&state);
        return state;
    }
    // Finds the state by address and adds the five entries in front of it, so the first state
    // gives 5 and the second 6. An unknown object fails the test and yields the empty reference.
    archive::Reference Entry(const CResourceObject* object) const {
        for (size_t i = 0; i < states.size(); ++i) {
            if (&states[i] == object) {
                return {static_cast<uint16_t>(5 + i)};
            }
        }
        ADD_FAILURE() << "not a state of the test";
        return {};
    }
    // A record that works as it is; tests change single fields afterwards. The three health values
    // belong to the three difficulties, and the empty second reference in each effect pair means
    // no second effect.
    archive::StateActor Record(ScriptedBehaviour& initial, std::array<int32_t, 3> health = {3, 3, 3}) {
        archive::StateActor record;
        record.initialBehaviour = Entry(&initial);
        record.health = health;
        record.placement = kPlacement;
        record.mainCharacter = BoxedCharacter({1.0f, 2.0f}, kBox);
        record.sound = kSound;
        record.hitEffects = {kHitEffect, {}};
        record.deathEffects = {kDeathEffect, {}};
        record.animationSeconds = 1.0f;
        return record;
    }
    // Does not put the actor on the stage, so it takes no entry number and objects may still be
    // added after it.
    CStateActor* Build(const archive::StateActor& record) {
        return stage.Build<CStateActor>(archive::StateActorRecord(record), state_actor_record::kClassId,
                                        kKey);
    }
    // Built, woken and active, as the actor manager leaves it.
    CStateActor* Start(const archive::StateActor& record) {
        CStateActor* actor = Build(record);
        if (actor) {
            actor->Receive(nullptr, ActorWakeMessage, 0, 0);
            actor->Receive(nullptr, ActorActivateMessage, 0, 0);
        }
        return actor;
    }
    static void Send(CStateActor* actor, uint32_t message, uintptr_t p1 = 0, IRVUnknown* sender = nullptr) {
        actor->Receive(sender, message, p1, 0);
    }
    static void Update(CStateActor* actor, float seconds) {
        actor->Receive(nullptr, ActorUpdateMessage, reinterpret_cast<uintptr_t>(&seconds), 0);
    }
    // The cast drops const because the record's field is not const. Without a collider the hit
    // counts as one on an unarmoured part.
    static void Hit(CStateActor* actor, int32_t amount, uint32_t serial, const ICollD* collider = nullptr,
                    IRVUnknown* sender = nullptr) {
        DamageRecord hit;
        hit.amount = amount;
        hit.serial = serial;
        hit.touched = const_cast<ICollD*>(collider);
        actor->Receive(sender, DamageMessage, reinterpret_cast<uintptr_t>(&hit), 0);
    }
    // Gives "none" both for no behaviour at all and for one that is not scripted, so a comparison
    // by name fails readably.
    std::string Current(CStateActor* actor) const {
        auto* state = dynamic_cast<ScriptedBehaviour*>(actor->GetBehaviour());
        return state ? state->name : "none";
    }

    EngineResetScope reset;
    ActorManagerDouble actors;
    CLogicCollisionSystem logic;
    CPhysicCollisionSystem physics;
    CGameStateHandler gameState;
    SoundManagerDouble sounds;
    CSampleDescriptor sample{SoundParams{}};
    EffectVisual hitEffect;
    EffectVisual deathEffect;
    // Declared before the states, which hold a reference to it, so it is destroyed after them.
    std::vector<std::string> log;
    std::deque<ScriptedBehaviour> states;
    // Collects trace output, which is how tests see that the actor cut off an endless chain of
    // states.
    platform::TraceCapture traces;
    // Declared last and so destroyed first, while the states, effects and systems are still there.
    WorldObjectStage stage;
};

TEST_F(StateActorTest, WakeBeginsTheInitialStateWithTheHealthOfTheDifficulty) {
    ScriptedBehaviour& idle = State("idle");
    for (uint16_t difficulty : {0, 1, 2}) {
        // Set before the actor is built, because the difficulty picks one of the three health
        // values: 4 for 0, 6 for 1 and 9 for 2.
        gameState.SetDifficulty(difficulty);
        CStateActor* actor = Start(Record(idle, {4, 6, 9}));
        ASSERT_NE(actor, nullptr);
        EXPECT_EQ(actor->GetHealth(), (std::array{4, 6, 9})[difficulty]);
        EXPECT_EQ(actor->GetMaxHealth(), actor->GetHealth());
        EXPECT_EQ(Current(actor), "idle");
        EXPECT_FLOAT_EQ(actor->GetTransform()->position.x, 100.0f);
        EXPECT_EQ(actors.clients.count(actor), 1u);
    }
    // Three actors share this one state, so it begins three times and, with no transition, never
    // ends.
    EXPECT_EQ(log, (std::vector<std::string>{"begin idle", "begin idle", "begin idle"}));
}

TEST_F(StateActorTest, DamageHurtsThenKills) {
    ScriptedBehaviour& idle = State("idle");
    ScriptedBehaviour& hurt = State("hurt");
    ScriptedBehaviour& dead = State("dead");
    idle.On(event::kHurt, hurt);
    idle.On(event::kDied, dead);
    // Leads back to itself, so a second hit leaves and enters the state again; the log below
    // expects that end and begin pair.
    hurt.On(event::kHurt, hurt);
    hurt.On(event::kDied, dead);
    dead.kill = true;
    CStateActor* actor = Start(Record(idle, {3, 3, 3}));
    ASSERT_NE(actor, nullptr);

    // What is sent, followed by the health and the state expected after it.
    struct Step {
        int32_t amount;
        uint32_t serial;
        int32_t health;
        const char* state;
    };
    const Step steps[] = {
        {1, 10, 2, "hurt"},
        {1, 10, 2, "hurt"}, // the serial of the last hit is ignored
        {1, 11, 1, "hurt"},
        {5, 12, -4, "dead"},
    };
    for (const Step& step : steps) {
        Hit(actor, step.amount, step.serial);
        EXPECT_EQ(actor->GetHealth(), step.health) << step.serial;
        EXPECT_EQ(Current(actor), step.state) << step.serial;
    }
    // Three of the four hits count, which gives three hit effects, the fatal hit included, but one
    // death effect and one kill. Health is not held at 0: 1 - 5 leaves -4.
    EXPECT_EQ(actors.killed, (std::vector<uint32_t>{kKey}));
    EXPECT_EQ(hitEffect.drawnAt.size(), 3u);
    ASSERT_EQ(deathEffect.drawnAt.size(), 1u);
    // The actor stands at z = 0, so the death effect is drawn 150 above it.
    EXPECT_FLOAT_EQ(deathEffect.drawnAt[0].z, 150.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin idle", "end idle", "begin hurt", "end hurt", "begin hurt",
                                             "end hurt", "begin dead"}));
}

TEST_F(StateActorTest, ArmourFlickerAndDeafStates) {
    ScriptedBehaviour& idle = State("idle");
    ScriptedBehaviour& hurt = State("hurt");
    idle.On(event::kHurt, hurt);
    CStateActor* actor = Start(Record(idle, {3, 3, 3}));
    ASSERT_NE(actor, nullptr);
    CAxisBoxCollD armour;
    // Category 0x20 on the touched collider makes the hit an armoured one: the sound plays, but
    // health, state and hit effect stay untouched.
    armour.SetCategory(0x20);
    Hit(actor, 1, 1, &armour);
    EXPECT_EQ(actor->GetHealth(), 3);
    EXPECT_EQ(Current(actor), "idle");
    EXPECT_EQ(sounds.plays, 1);
    EXPECT_TRUE(hitEffect.drawnAt.empty());
    // This hit touches no armour and would hurt, but it reuses serial 1, which the armoured hit
    // has already used up.
    Hit(actor, 1, 1);
    EXPECT_EQ(actor->GetHealth(), 3) << "the armoured hit took the serial";

    // While the state flickers, a hit with a new serial is ignored as well.
    idle.flickering = 1;
    Hit(actor, 1, 2);
    EXPECT_EQ(actor->GetHealth(), 3);
    idle.flickering = 0;

    // A state without died transition lets health fall below 0 without consequence...
    ScriptedBehaviour& deaf = State("deaf");
    // States may be added after the actor has started, because scripted transitions hold pointers
    // rather than entry numbers.
    ScriptedBehaviour& dead = State("dead");
    hurt.On(event::kTrigger, deaf);
    deaf.On(event::kTrigger, hurt);
    hurt.On(event::kDied, dead);
    // Takes the health from 3 to 2 and the actor to "hurt". The trigger then leads to "deaf",
    // where the hit of 5 leaves -3 with neither a hurt nor a died transition to follow.
    Hit(actor, 1, 3);
    Send(actor, TriggerMessage);
    Hit(actor, 5, 4);
    EXPECT_EQ(actor->GetHealth(), -3);
    EXPECT_EQ(Current(actor), "deaf");
    // ...until a state that listens to it is entered.
    Send(actor, TriggerMessage);
    EXPECT_EQ(Current(actor), "dead");
}

TEST_F(StateActorTest, DiedChainsAreFollowedAndBounded) {
    ScriptedBehaviour& idle = State("idle");
    ScriptedBehaviour& a = State("a");
    ScriptedBehaviour& b = State("b");
    ScriptedBehaviour& c = State("c");
    idle.On(event::kDied, a);
    a.On(event::kDied, b);
    b.On(event::kDied, c);
    // With no health from the start, each state is left as soon as it is entered until one has no
    // died transition: idle, a, b, then c.
    CStateActor* actor = Start(Record(idle, {0, 0, 0}));
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(Current(actor), "c") << "waking at 0 health follows every died transition";

    c.On(event::kDied, b); // b and c now answer died with each other
    // The restore makes the actor look at its health again and sends it round the loop. It passes
    // no saved record, which counts as a zero word, so the actor is not removed.
    Send(actor, RestoreStateMessage);
    // Which of the two it ends on depends on where the limit cuts the chain, so either is
    // accepted.
    EXPECT_TRUE(Current(actor) == "b" || Current(actor) == "c");
    EXPECT_NE(traces.Text().find("died transitions do not settle"), std::string::npos);
}

TEST_F(StateActorTest, AnEnterMessageThatTriggersItsOwnStateAgainIsBounded) {
    ScriptedBehaviour& idle = State("idle");
    ScriptedBehaviour& echoing = State("echoing");
    idle.On(event::kTrigger, echoing);
    echoing.On(event::kTrigger, echoing);
    CStateActor* actor = Start(Record(idle));
    ASSERT_NE(actor, nullptr);
    // Set after the build because it needs the actor's address. Every entry into "echoing" now
    // triggers the same actor again, each time inside the Begin before it, until the actor refuses
    // to nest further.
    echoing.enterTarget = actor;
    echoing.enterMessage = TriggerMessage;
    Send(actor, TriggerMessage);
    EXPECT_EQ(Current(actor), "echoing");
    EXPECT_NE(traces.Text().find("state entries nest too deeply"), std::string::npos);
}

TEST_F(StateActorTest, EventsAreRaisedOnlyWhenTheStateListens) {
    ScriptedBehaviour& idle = State("idle");
    ScriptedBehaviour& triggered = State("triggered");
    ScriptedBehaviour& signalled = State("signalled");
    ScriptedBehaviour& touched = State("touched");
    ScriptedBehaviour& spawned = State("spawned");
    idle.On(event::kTrigger, triggered);
    triggered.On(event::kSignal, signalled, 7);
    // For a contact the parameter is the category of the actor's own part, so 0x18 is accepted and
    // 0x08 is not.
    signalled.On(event::kContact, touched, 0x18);
    touched.On(event::kSpawnAtSender, spawned);
    CStateActor* actor = Start(Record(idle));
    ASSERT_NE(actor, nullptr);
    StandingActor spawner;
    spawner.transform.position = {5.0f, 6.0f, 7.0f};
    spawner.transform.rotation.SetIdentity();
    CAxisBoxCollD part;
    part.SetCategory(0x18);
    CAxisBoxCollD otherPart;
    otherPart.SetCategory(0x08);
    // The first field is the actor's own part; the other two, the touching client and its part,
    // are not needed here.
    ContactRecord wrongPart{&otherPart, nullptr, nullptr};
    ContactRecord rightPart{&part, nullptr, nullptr};

    struct Step {
        uint32_t message;
        uintptr_t p1;
        const char* state;
    };
    const Step steps[] = {
        {SpawnAtSenderMessage, 0, "idle"},
        {SignalMessage, 7, "idle"},
        {TriggerMessage, 0, "triggered"},
        {SignalMessage, 6, "triggered"},
        {SignalMessage, 7, "signalled"},
        {ContactMessage, reinterpret_cast<uintptr_t>(&wrongPart), "signalled"},
        {ContactMessage, reinterpret_cast<uintptr_t>(&rightPart), "touched"},
        {SpawnAtSenderMessage, 0, "spawned"},
    };
    // Each step has the spawner as its sender, so the position check also shows that other
    // messages leave the actor at x = 100 and that only the accepted spawn moves it to the spawner
    // at x = 5.
    for (const Step& step : steps) {
        Send(actor, step.message, step.p1, &spawner);
        EXPECT_EQ(Current(actor), step.state) << std::hex << step.message << " " << step.p1;
        const float expectedX = std::string(step.state) == "spawned" ? 5.0f : 100.0f;
        EXPECT_FLOAT_EQ(actor->GetTransform()->position.x, expectedX) << step.state;
    }

    Send(actor, ActorDeactivateMessage);
    // Gives the state a transition for the trigger, so that staying in "spawned" can only come
    // from the actor being inactive.
    spawned.On(event::kTrigger, idle);
    Send(actor, TriggerMessage);
    EXPECT_EQ(Current(actor), "spawned") << "an inactive actor takes no events";
}

TEST_F(StateActorTest, AnimationEndsAndTimeOuts) {
    ScriptedBehaviour& idle = State("idle");
    ScriptedBehaviour& waited = State("waited");
    ScriptedBehaviour& reversed = State("reversed");
    // The time-out and both animation ends form a ring, idle to waited to reversed and back, so
    // one list of updates covers all three.
    idle.timeout = 0.5f;
    idle.On(event::kTimeout, waited);
    waited.On(event::kAnimationEnded, reversed);
    reversed.reversed = 1;
    reversed.On(event::kAnimationEnded, idle);
    CStateActor* actor = Start(Record(idle));
    ASSERT_NE(actor, nullptr);

    // The time-out compares strictly; the animation of 1 s wraps past 1; the reversed one wraps below 0; a
    // frame above 1 s counts as 0.
    const std::pair<float, const char*> steps[] = {
        {0.25f, "idle"},    {0.25f, "idle"},    {0.01f, "waited"},    {0.4f, "waited"},
        {0.1f, "reversed"}, {2.0f, "reversed"}, {0.005f, "reversed"}, {0.01f, "idle"},
    };
    // The phase carries over between states. After 0.25, 0.25 and 0.01 it is 0.51, which passes
    // the time-out; 0.4 and 0.1 bring it to 1.01, which wraps to 0.01 and enters "reversed". There
    // 2.0 counts as 0, 0.005 leaves 0.005, and 0.01 takes it below 0.
    for (const auto& [seconds, state] : steps) {
        Update(actor, seconds);
        EXPECT_EQ(Current(actor), state) << seconds;
    }
    // The state entered in an update gets that update.
    ASSERT_EQ(reversed.updates.size(), 3u);
    EXPECT_FLOAT_EQ(reversed.updates[0], 0.1f);
    EXPECT_FLOAT_EQ(reversed.updates[1], 0.0f);
}

TEST_F(StateActorTest, AnAnimationThatMovesTheCharacterRunsByTheDistanceMoved) {
    ScriptedBehaviour& walking = State("walking");
    archive::StateActor record = Record(walking);
    // The animation carries the character 100 units per cycle, so a move of 25 is a quarter of a
    // cycle. By time alone the update of 0.1 seconds would give a phase of 0.1.
    record.mainCharacter = BoxedCharacter({1.0f}, kBox, 0x18, 1, {0.0f, 100.0f, 0.0f});
    CStateActor* actor = Start(record);
    ASSERT_NE(actor, nullptr);
    // The animation moves along y but the actor is shifted along x: the length of the move counts,
    // not its direction.
    actor->GetTransform()->position.x += 25.0f;
    Update(actor, 0.1f);
    EXPECT_FLOAT_EQ(actor->GetAnimationRamp()->GetPhase(), 0.25f);
    Update(actor, 0.1f);
    EXPECT_FLOAT_EQ(actor->GetAnimationRamp()->GetPhase(), 0.25f) << "standing still, it does not animate";
}

TEST_F(StateActorTest, TouchDamageGoesToActorsThatTouchADamagingPart) {
    ScriptedBehaviour& idle = State("idle");
    // This value comes back as the length of the push, while the damage amount stays 1.
    idle.difficultyValue = 50;
    idle.wordC = 1;
    archive::StateActor record = Record(idle);
    // Set because the damage record is expected to carry a fatal character and a sequence for it.
    record.deathCharacter = BoxedCharacter({1.0f}, kBox);
    CStateActor* actor = Start(record);
    ASSERT_NE(actor, nullptr);
    CAxisBoxCollD damaging;
    // The category of the actor's own part decides: 0x10 deals damage on touch and 0x08 does not.
    damaging.SetCategory(0x10);
    CAxisBoxCollD harmless;
    harmless.SetCategory(0x08);
    CAxisBoxCollD victimPart;

    struct Case {
        const ICollD* own;
        Vector3 at;
        bool damaged;
        Vector3 push;
    };
    const Case cases[] = {
        {&damaging, {100.0f, 30.0f, 500.0f}, true, {0.0f, 50.0f, 0.0f}},
        {&damaging, {100.0f, 0.0f, 500.0f}, true, {0.0f, 0.0f, 50.0f}},
        {&harmless, {100.0f, 30.0f, 0.0f}, false, {}},
    };
    // The actor stands at (100, 0, 0). A victim 30 away along y is pushed by 50 along y, and its
    // height of 500 adds nothing. A victim with no horizontal offset has no such direction and is
    // pushed straight up.
    for (const Case& c : cases) {
        // A new victim for each case, so its counts start at 0.
        RecordingActor victim;
        victim.transform.position = c.at;
        ContactRecord contact{const_cast<ICollD*>(c.own), &victim, &victimPart};
        Send(actor, ContactMessage, reinterpret_cast<uintptr_t>(&contact), &victim);
        // Fatal, because the checks below read the first damage entry.
        ASSERT_EQ(victim.damage.size(), c.damaged ? 1u : 0u);
        if (!c.damaged) {
            continue;
        }
        const DamageRecord& d = victim.damage[0];
        EXPECT_EQ(victim.received[0].message, TouchDamageMessage);
        EXPECT_EQ(d.amount, 1);
        EXPECT_FLOAT_EQ(d.push.x, c.push.x);
        EXPECT_FLOAT_EQ(d.push.y, c.push.y);
        EXPECT_FLOAT_EQ(d.push.z, c.push.z);
        EXPECT_EQ(d.serial, 0u);
        EXPECT_NE(d.fatalCharacter, nullptr);
        EXPECT_NE(d.fatalSequence, nullptr);
        // The victim's own part is handed back, so the victim can tell where it was touched.
        EXPECT_EQ(d.touched, &victimPart);
        EXPECT_EQ(d.ignoreProtection, 1u);
    }

    // A state with a difficulty value of 0 deals nothing; a non-actor is never damaged.
    idle.difficultyValue = 0;
    RecordingActor victim;
    ContactRecord contact{&damaging, &victim, &victimPart};
    Send(actor, ContactMessage, reinterpret_cast<uintptr_t>(&contact), &victim);
    EXPECT_TRUE(victim.damage.empty());
}

TEST_F(StateActorTest, CheckpointWordAndRestore) {
    ScriptedBehaviour& idle = State("idle");
    // The flag and word come from the record, saved is the address passed on restore, and killed
    // is the expected outcome.
    struct Case {
        int32_t flag;
        int32_t word;
        uintptr_t saved;
        bool killed;
    };
    // The cases keep the addresses of these two, so they have to outlive the loop.
    const uint32_t zero = 0;
    const uint32_t one = 1;
    const Case cases[] = {
        {1, 1, reinterpret_cast<uintptr_t>(&one), true},
        {1, 0, reinterpret_cast<uintptr_t>(&zero), false},
        {1, 1, 0, false}, // no saved record counts as a zero word
        {0, 1, reinterpret_cast<uintptr_t>(&one), false},
    };
    for (const Case& c : cases) {
        // The double is shared by the cases and would otherwise still hold the kill of an earlier
        // one.
        actors.killed.clear();
        archive::StateActor record = Record(idle);
        record.checkpointFlag = c.flag;
        record.checkpointWord = c.word;
        record.animationStartPercent = 25.0f;
        CStateActor* actor = Start(record);
        ASSERT_NE(actor, nullptr);
        // A marker no case saves: if it is still there afterwards, an actor without the flag wrote
        // nothing.
        uint32_t written = 0xDEADBEEF;
        // The return value is the number of bytes saved, 4 for the word or 0 without the flag.
        const uintptr_t size =
            actor->Receive(nullptr, SaveStateMessage, reinterpret_cast<uintptr_t>(&written), 0);
        EXPECT_EQ(size, c.flag ? 4u : 0u);
        EXPECT_EQ(written, c.flag ? static_cast<uint32_t>(c.word) : 0xDEADBEEF);
        uint32_t id = 0;
        EXPECT_EQ(actor->Receive(nullptr, ActorQueryIdMessage, reinterpret_cast<uintptr_t>(&id), 0), 1u);
        EXPECT_EQ(id, kKey);

        // Takes the phase from its start of 0.25 to 0.75 and the hit takes the health from 3 to 2,
        // so the restore must visibly reset the one and leave the other.
        Update(actor, 0.5f);
        Hit(actor, 1, 1);
        Send(actor, RestoreStateMessage, c.saved);
        // The saved word decides rather than the record's: the third case has the word 1 in its
        // record but restores without one and stays.
        EXPECT_EQ(actors.killed.size(), c.killed ? 1u : 0u) << c.flag << c.word << c.saved;
        if (!c.killed) {
            EXPECT_FLOAT_EQ(actor->GetAnimationRamp()->GetPhase(), 0.25f);
            EXPECT_EQ(actor->GetHealth(), 2) << "health is not restored";
        }
    }
}

TEST_F(StateActorTest, FlickeringStateIsDrawnOnOddTwelfths) {
    ScriptedBehaviour& idle = State("idle");
    idle.flickering = 1;
    CStateActor* actor = Start(Record(idle));
    ASSERT_NE(actor, nullptr);
    // The second number is the running total of draws. State times of 0, 0.05, 0.1, 0.15 and 0.2
    // seconds fall into twelfths 0, 0, 1, 1 and 2; for 0.1, 0.1 * 12 = 1.2 gives 1. Only the odd
    // ones draw.
    const std::pair<float, int> steps[] = {{0.0f, 0}, {0.05f, 0}, {0.05f, 1}, {0.05f, 2}, {0.05f, 2}};
    for (const auto& [seconds, draws] : steps) {
        Update(actor, seconds);
        Send(actor, ActorDrawMessage);
        EXPECT_EQ(idle.draws, draws) << actor->GetStateTime();
    }
}

TEST_F(StateActorTest, CarriedPickUpsShareTheWindowHideAndAreReleased) {
    ScriptedBehaviour& idle = State("idle");
    ScriptedBehaviour& release = State("release");
    idle.On(event::kTrigger, release);
    // An option of 1 makes the actor release what it carries when it enters this state.
    release.option = 1;
    CarriedPickUp pickUp;
    // Has no pick-up interface; it is carried too, to show that the actor copes with such an
    // entry.
    StandingActor other;
    stage.Add(&pickUp);
    stage.Add(&other);
    archive::StateActor record = Record(idle);
    record.windowStart = 200;
    record.windowEnd = 300;
    // Both states are on the stage already, so the pick-up is entry 7 and the other actor entry 8.
    // Adding a state after the two objects would break this sum.
    record.carried = {{static_cast<uint16_t>(5 + states.size())}, {static_cast<uint16_t>(6 + states.size())}};
    CStateActor* actor = Start(record);
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(pickUp.window, (std::pair{200.0f, 300.0f}));
    // Waking and activating together hide it once; the release in between does not count as a
    // hide.
    EXPECT_EQ(pickUp.hides, 1);
    Send(actor, TriggerMessage);
    EXPECT_EQ(pickUp.spawns, 1);
    Send(actor, ActorDeactivateMessage);
    Send(actor, ActorActivateMessage);
    EXPECT_EQ(pickUp.hides, 2) << "hidden again at every activation";
}

TEST_F(StateActorTest, TheStateChoosesThePhysicBodyAndTheLogicShape) {
    ScriptedBehaviour& still = State("still");
    ScriptedBehaviour& solid = State("solid");
    ScriptedBehaviour& hidden = State("hidden");
    still.On(event::kTrigger, solid);
    // A mode of 1 switches on a physic body, and the record's bodyShape picks which: 0 the moving
    // box, 1 the axis box. In "still", with mode 0, both are off.
    solid.collisionMode = 1;
    solid.On(event::kTrigger, hidden);
    hidden.animationIndex = -1;
    // Kept at 1, so the logic shape can only go away because the state has no animation.
    hidden.collisionMode = 1;

    for (int32_t shape : {0, 1}) {
        archive::StateActor record = Record(still);
        record.bodyShape = shape;
        record.boxWidth = 20.0f;
        record.boxHeight = 50.0f;
        CStateActor* actor = Start(record);
        ASSERT_NE(actor, nullptr);
        EXPECT_EQ(actor->GetMovingBox().IsEnabled(), 0);
        EXPECT_EQ(actor->GetAxisBox().IsEnabled(), 0);
        Send(actor, TriggerMessage);
        EXPECT_EQ(actor->GetMovingBox().IsEnabled(), shape == 0 ? 1 : 0) << shape;
        EXPECT_EQ(actor->GetAxisBox().IsEnabled(), shape == 0 ? 0 : 1) << shape;
        EXPECT_EQ(actor->GetCharacterCollider().IsEnabled(), 1);
        Send(actor, TriggerMessage);
        EXPECT_EQ(actor->GetCharacterCollider().IsEnabled(), 0) << "no animation, no logic shape";
        // The box comes from the record and not from the character's part: a width of 20 gives -10
        // to 10, and a height of 50 gives the upper edge, where the part ends at 40. It is filled
        // in for both shapes.
        CollDExtent extent = actor->GetAxisBox().GetExtent();
        ASSERT_NE(extent.box, nullptr);
        EXPECT_FLOAT_EQ(extent.box->min.x, -10.0f);
        EXPECT_FLOAT_EQ(extent.box->max.z, 50.0f);
    }
}

TEST_F(StateActorTest, AimTurnsThePartTowardTheTrackedPosition) {
    ScriptedBehaviour& idle = State("idle");
    archive::StateActor record = Record(idle);
    // Names the part to turn; the character has just this one, at index 0.
    record.aimedPart = 0;
    CStateActor* actor = Start(record);
    ASSERT_NE(actor, nullptr);
    // The actor faces -y; a target to its +x side lies a quarter turn away: the yaw goes to its limit at one
    // turn per second.
    idle.tracked = {200.0f, 0.0f, 100.0f};
    // At one turn per second, 0.05 seconds allow 0.05 of a turn, and neither angle has reached its
    // limit yet.
    Update(actor, 0.05f);
    EXPECT_FLOAT_EQ(actor->GetAimYaw(), 0.05f);
    EXPECT_FLOAT_EQ(actor->GetAimPitch(), 0.05f);
    // Another 0.5 seconds would reach 0.55, so both angles stop at their limits, 0.12 for the yaw
    // and 0.1 for the pitch. Seen from the actor's position the target is as high as it is far,
    // 0.125 of a turn up, which is also beyond the limit.
    Update(actor, 0.5f);
    EXPECT_FLOAT_EQ(actor->GetAimYaw(), 0.12f);
    EXPECT_FLOAT_EQ(actor->GetAimPitch(), 0.1f);
    // Without a target the yaw stays and the pitch returns to 0.
    idle.tracked = {0.0f, 0.0f, 0.0f};
    // The pitch falls back at the same speed, from 0.1 to 0.05.
    Update(actor, 0.05f);
    EXPECT_FLOAT_EQ(actor->GetAimYaw(), 0.12f);
    EXPECT_FLOAT_EQ(actor->GetAimPitch(), 0.05f);
    // A target at the actor's own position gives no non-finite angle.
    idle.tracked = actor->GetTransform()->position;
    Update(actor, 0.05f);
    EXPECT_TRUE(std::isfinite(actor->GetAimYaw()));
    EXPECT_TRUE(std::isfinite(actor->GetAimPitch()));
}

TEST_F(StateActorTest, OwnedActorIsNotRegistered) {
    ScriptedBehaviour& idle = State("idle");
    archive::StateActor record = Record(idle);
    // An actor with an owner must not appear among the actor manager's clients, whereas an
    // ordinary one does, as the first test checks.
    record.owner = 1;
    CStateActor* actor = Build(record);
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actors.clients.count(actor), 0u);
}

TEST_F(StateActorTest, RecordsThatDoNotFitAreRefused) {
    ScriptedBehaviour& idle = State("idle");
    archive::RecordBuilder good = archive::StateActorRecord(Record(idle));
    // Keeps the first 0x100 bytes, so that fields behind that point are missing.
    std::vector<uint8_t> shortRecord(good.GetBytes().begin(), good.GetBytes().begin() + 0x100);
    std::vector<uint8_t> badCharacter = good.GetBytes();
    // As an offset this points far past the end of the record. Only these four bytes differ from
    // the good record, so the refusal has to come from them.
    const uint32_t outside = 0x7FFFFFF0;
    std::memcpy(badCharacter.data() + state_actor_record::kMainCharacterOffset, &outside, 4);
    std::vector<uint8_t> badCarried = good.GetBytes();
    // Two 16-bit words written over the carried field, the first again far too large for this
    // record.
    const uint16_t table[2] = {0xFFF0, 3};
    std::memcpy(badCarried.data() + state_actor_record::kCarriedOffset, table, 4);
    // In each case the build has to return null and fill in the error text.
    for (std::vector<uint8_t>* bytes : {&shortRecord, &badCharacter, &badCarried}) {
        std::string error;
        const ResourceConstruction construction =
            stage.Construction(*bytes, static_cast<int16_t>(state_actor_record::kClassId), kKey);
        // Called directly rather than through the stage, so that the error text can be read.
        EXPECT_EQ(CStateActor::Build(construction, error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
