/*
 * Plays out the life of a CScyllaHead, from dormant through watching, attacking and hurt to dying,
 * collapsing and dead, by sending it the messages it would get in the game. The fixture registers
 * doubles for the components the head uses and fills the entries its record refers to; a test then
 * wakes the head and feeds it updates and signals. Outcomes are read from the head's state and hit
 * count, from the shots kept by projectiles and from the messages kept by the recording clients.
 * The entries must be in place before a head wakes, and the target's position decides whether it
 * stirs.
 */
#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/scope/ScopeMessages.h"
#include "devices/sound/SampleDescriptor.h"
#include "devices/sound/SoundParams.h"
#include "game/front/state/GameStateHandler.h"
#include "game/world/boss/ScyllaHead.h"
#include "game/world/boss/ScyllaHeadRecord.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "graphics/character/CharacterVisual.h"
#include "graphics/transform/Transformation.h"
#include "tests/game/RecordingDoubles.h"
#include "tests/game/TestCharacter.h"
#include "tests/game/WorldObjectStage.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/BossRecords.h"
#include "tools/archive/CharacterRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using archive::Reference;
using State = CScyllaHead::State;

// These numbers are the order of the stage.Add calls in the fixture's constructor; inserting an
// entry there shifts the ones after it.
constexpr Reference kTarget{1};
constexpr Reference kTrack{2};
constexpr Reference kProjectile{3};
constexpr Reference kDeathClient{4};
constexpr Reference kListEntry{5}; // 5, 6, 7
constexpr Reference kSample{8};

// A head of 15 parts with animations 0-6 of one second each (3 and 5 last forever).
archive::CharacterData HeadCharacter() {
    archive::CharacterData head;
    head.partCount = 15;
    for (int animation = 0; animation < 7; ++animation) {
        archive::PartSetData set;
        set.duration = animation == 3 || animation == 5 ? 0.0f : 1.0f;
        // One entry per part, matching partCount above.
        set.parts.resize(15);
        head.sets.push_back(set);
    }
    return head;
}

// Entries: 0 none, 1 the target, 2 the track (x from 0 to 1000), 3 a projectile visual, 4 the death client,
// 5-7 the signal list's clients, 8 a sample descriptor.
class BossTest : public ::testing::Test {
protected:
    // Components are registered and entries added before any head is built, because a head looks
    // for both when it starts.
    BossTest() {
        RegisterComponent(ActorManagerId, &scheduler, 1);
        RegisterComponent(SFXManagerId, &channels, 2);
        RegisterComponent(ProjectileSystemId, &projectiles, 3);
        RegisterComponent(GameStateHandlerId, &state, 4);
        stage.Add(nullptr);
        stage.Add(&target);
        stage.AddTransformation(archive::TransformPosRecord({}, {{{0, 0, 0}, {1000, 0, 0}}}),
                                TransformPosTypeId);
        projectile = stage.Build<CCharacterVisual>(archive::CharacterVisualRecord(OnePartCharacter()), 8004);
        stage.Add(projectile);
        stage.Add(&deathClient);
        for (RecordingClient& entry : list) {
            stage.Add(&entry);
        }
        stage.Add(&sample);
        target.transform.rotation.SetIdentity();
        // 5000 from the head at the track's start, far outside the range of 1000, so a head stays
        // dormant until a test moves the target or signals it.
        target.transform.position = {0, -5000, 0};
    }

    // A complete, valid record. Tests change the few fields they are about, so a different value
    // here shifts the numbers expected in many of them.
    static archive::BossHead Fields() {
        archive::BossHead head;
        head.hitCount = 3;
        head.character = HeadCharacter();
        head.track = kTrack;
        head.projectile = kProjectile;
        head.target = kTarget;
        head.aimMode = -1;
        // Half-way through the one-second attack animation, so an attack that runs to its end has
        // released its shot.
        head.releasePhase = 0.5f;
        head.projectileSpeed = 900.0f;
        head.aimHeight = 40.0f;
        head.range = 1000.0f;
        // With 10 seconds for the whole track, one second of movement is a phase of 0.1.
        head.trackDuration = 10.0f;
        head.signalTargets = {kListEntry, Reference{6}, Reference{7}};
        head.deathClient = kDeathClient;
        head.sounds = {kSample, kSample, kSample, kSample, kSample, kSample};
        // Indexed by difficulty 0, 1 and 2. The first attack comes after the interval divided by
        // 1.5.
        head.shotIntervals = {3.0f, 2.0f, 1.5f};
        return head;
    }
    // Builds a head and wakes it at once. A failed build comes back as null, not woken, so the
    // test can assert on it. The head is not added to the stage and thus has no entry number of
    // its own.
    CScyllaHead* Head(const archive::BossHead& fields = Fields()) {
        CScyllaHead* head = stage.Build<CScyllaHead>(archive::BossHeadRecord(fields), 10702);
        if (head) {
            head->Receive(nullptr, ActorWakeMessage, 0, 0);
        }
        return head;
    }
    // The message carries the address of dt, not its value. It points at this function's parameter
    // and is valid only during the call.
    static void Update(CScyllaHead* head, float dt) {
        head->Receive(nullptr, ActorUpdateMessage, reinterpret_cast<uintptr_t>(&dt), 0);
    }
    // Updates of 0.1 s until the state changes or ten seconds pass.
    static void UpdateUntilChange(CScyllaHead* head) {
        const State from = head->GetState();
        // The bound of 100 steps ends the loop for a state that never changes, such as Dead; the
        // caller then sees the same state as before.
        for (int i = 0; i < 100 && head->GetState() == from; ++i) {
            Update(head, 0.1f);
        }
    }
    // In these tests value 1 is a hit, 2 a heal and 3 a wake-up call.
    static void Signal(CScyllaHead* head, uint32_t value) { head->Receive(nullptr, SignalMessage, value, 0); }
    // Sums over the three clients, so a broadcast to the full list counts as 3. The head sends 2
    // for its alert and 1 for its death.
    size_t ListSignals(uint32_t value) const {
        size_t count = 0;
        for (const RecordingClient& entry : list) {
            for (const ReceivedMessage& m : entry.received) {
                count += m.message == SignalMessage && m.p1 == value ? 1 : 0;
            }
        }
        return count;
    }

    // Declared first, so it is constructed before the other members and destroyed after them,
    // including the doubles whose addresses the constructor registers.
    EngineResetScope reset;
    ActorManagerDouble scheduler;
    SoundManagerDouble channels;
    ProjectileSystemDouble projectiles;
    CGameStateHandler state;
    StandingActor target;
    CCharacterVisual* projectile = nullptr;
    RecordingClient deathClient;
    RecordingClient list[3];
    CSampleDescriptor sample{SoundParams{}};
    WorldObjectStage stage;
};

// Follows one head through every state in order. The steps build on one another, so a failure
// early on tends to upset the later expectations.
TEST_F(BossTest, AWholeFightFromWakingToDeath) {
    CScyllaHead* head = Head();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(scheduler.infos.size(), 1u);
    EXPECT_EQ(head->GetState(), State::Dormant);
    Update(head, 0.1f);
    EXPECT_EQ(head->GetState(), State::Dormant) << "the target is far";

    // 900 is inside the range of 1000, so a single update is enough to rouse the head.
    target.transform.position = {0, -900, 0};
    Update(head, 0.1f);
    EXPECT_EQ(head->GetState(), State::Watching);
    EXPECT_EQ(ListSignals(2), 1u) << "one list entry hears the alert";
    EXPECT_EQ(channels.plays, 1);

    // Difficulty 0: the first attack waits 3.0 / 1.5 = 2 seconds.
    int updates = 0;
    // The counter stops the loop after 10 seconds should the attack never come.
    while (head->GetState() == State::Watching && updates < 100) {
        Update(head, 0.1f);
        ++updates;
    }
    EXPECT_EQ(head->GetState(), State::Attacking);
    // The tolerance accepts 20 to 22 updates: adding 0.1 repeatedly is not exact in floating
    // point, so the 2 seconds may run out an update later.
    EXPECT_NEAR(static_cast<float>(updates) * 0.1f, 2.1f, 0.11f);
    UpdateUntilChange(head);
    EXPECT_EQ(head->GetState(), State::Watching) << "the attack animation ended";
    // Exactly one shot: the release phase is passed in many updates but must fire once. The
    // assertion also guards the index below.
    ASSERT_EQ(projectiles.shots.size(), 1u);
    const auto& shot = projectiles.shots[0];
    EXPECT_EQ(shot.projectile, &projectile->GetCharacterObject());
    // The shot ends at the target's position raised by aimHeight, which turns z from 0 into 40.
    EXPECT_EQ(Vector3Equal(shot.end, {0, -900, 40}), 1);
    EXPECT_FLOAT_EQ(shot.speed, 900.0f);
    EXPECT_FLOAT_EQ(shot.arc, 200.0f);
    EXPECT_EQ(shot.damage, 1);
    EXPECT_EQ(shot.mask, 1u);

    // Two of the three hits only hurt. After each the head must find its way back to Watching once
    // the animation has ended, or the fight would stall.
    for (const int32_t remaining : {2, 1}) {
        Signal(head, 1);
        EXPECT_EQ(head->GetState(), State::Hurt);
        EXPECT_EQ(head->GetHitsRemaining(), remaining);
        UpdateUntilChange(head);
        EXPECT_EQ(head->GetState(), State::Watching);
    }
    // A hit that does not kill stays between the player and the head; the list is told of the
    // death alone.
    EXPECT_EQ(ListSignals(1), 0u);
    Signal(head, 1);
    EXPECT_EQ(head->GetState(), State::Dying);
    EXPECT_EQ(ListSignals(1), 3u) << "every list entry hears the death";
    // Dying and Collapsing each last as long as their animation. The death client is triggered on
    // reaching Dead, not when the last hit lands.
    UpdateUntilChange(head);
    EXPECT_EQ(head->GetState(), State::Collapsing);
    EXPECT_EQ(deathClient.Count(TriggerMessage), 0u);
    UpdateUntilChange(head);
    EXPECT_EQ(head->GetState(), State::Dead);
    EXPECT_EQ(deathClient.Count(TriggerMessage), 1u);
    // Two more seconds of updates must neither leave Dead nor trigger the client again.
    for (int i = 0; i < 20; ++i) {
        Update(head, 0.1f);
    }
    EXPECT_EQ(head->GetState(), State::Dead);
    EXPECT_EQ(deathClient.Count(TriggerMessage), 1u);
}

// Once the last hit has landed, further hits change neither the state nor the count, and the
// notices of death go out once.
TEST_F(BossTest, HitsAfterDeathBeganDoNotReviveIt) {
    CScyllaHead* head = Head();
    Signal(head, 3);
    EXPECT_EQ(head->GetState(), State::Watching) << "woken up by the signal";
    // No updates run between these hits, so the second and third land while the head is still Hurt
    // and count all the same.
    for (int i = 0; i < 3; ++i) {
        Signal(head, 1);
    }
    // Each round hits the head in the expected stage and then lets that stage run out. In the last
    // round nothing changes, so all 100 updates pass in Dead.
    for (const State stage : {State::Dying, State::Collapsing, State::Dead}) {
        EXPECT_EQ(head->GetState(), stage);
        Signal(head, 1);
        EXPECT_EQ(head->GetState(), stage);
        EXPECT_EQ(head->GetHitsRemaining(), 0);
        UpdateUntilChange(head);
    }
    EXPECT_EQ(ListSignals(1), 3u);
    EXPECT_EQ(deathClient.Count(TriggerMessage), 1u);
}

// A hit and the notice of death are the same signal, 1. A head on its own list therefore gets hits
// from inside its own broadcast and must already count as dying by then, or it would broadcast
// again.
TEST_F(BossTest, AHeadOnItsOwnListHearsItsDeathWithoutDyingTwice) {
    archive::BossHead fields = Fields();
    // The head stands before and after another client, so that client hearing the signal once
    // shows that the broadcast went on past the head and was not repeated.
    fields.signalTargets = {Reference{9}, kListEntry, Reference{9}};
    // Head() is not used because it wakes the head at once; here it must first become entry 9, the
    // number its own list refers to.
    CScyllaHead* head = stage.Build<CScyllaHead>(archive::BossHeadRecord(fields), 10702);
    ASSERT_NE(head, nullptr);
    stage.Add(head); // entry 9
    head->Receive(nullptr, ActorWakeMessage, 0, 0);
    for (int i = 0; i < 3; ++i) {
        Signal(head, 1);
    }
    EXPECT_EQ(head->GetState(), State::Dying);
    EXPECT_EQ(head->GetHitsRemaining(), 0);
    EXPECT_EQ(ListSignals(1), 1u);
}

TEST_F(BossTest, ACheckpointRestoreResetsItDormantAtTheTrackStartAndKeepsItKillable) {
    CScyllaHead* head = Head();
    target.transform.position = {0, -900, 0};
    Update(head, 0.1f);
    // One second is the longest frame that still moves the head, so these updates carry it along
    // the track before the restore.
    for (int i = 0; i < 5; ++i) {
        Update(head, 1.0f);
    }
    EXPECT_GT(head->GetTrackPhase(), 0.0f);
    Signal(head, 1);
    // Both messages cause the same reset. The second one meets a head that is already dormant and
    // must leave it as it is.
    for (const uint32_t message : {RestoreStateMessage, SceneActiveMessage}) {
        head->Receive(nullptr, message, 0, 0);
        EXPECT_EQ(head->GetState(), State::Dormant);
        EXPECT_FLOAT_EQ(head->GetTrackPhase(), 0.0f);
        EXPECT_EQ(head->GetHitsRemaining(), 2) << "hits taken stay taken";
        EXPECT_EQ(head->GetTransform()->position.x, 0.0f);
    }
    // Killed, restored, and killed again.
    Signal(head, 1);
    // The restore kept 2 hits, so this second hit brings the count to 0 and kills.
    Signal(head, 1);
    EXPECT_EQ(head->GetState(), State::Dying);
    head->Receive(nullptr, RestoreStateMessage, 0, 0);
    EXPECT_EQ(head->GetState(), State::Dormant);
    // The restore brings the head back with 0 hits left. The next hit must kill it at once instead
    // of counting below zero.
    Signal(head, 1);
    EXPECT_EQ(head->GetState(), State::Dying);
    uint32_t id = 0;
    // The id is written through the pointer passed as the first parameter, and the result 1 says
    // that the query was answered.
    EXPECT_EQ(head->Receive(nullptr, ActorQueryIdMessage, reinterpret_cast<uintptr_t>(&id), 0), 1u);
    EXPECT_EQ(id, 0x00020009u);
    uint32_t buffer = 0xFFFFFFFF;
    EXPECT_EQ(head->Receive(nullptr, SaveStateMessage, reinterpret_cast<uintptr_t>(&buffer), 0), 0u);
}

// Heals can lift the hits above the starting count: 3 + 2 = 5. The wait before an attack must stay
// bounded even then.
TEST_F(BossTest, HealsNeverStopItsAttacks) {
    CScyllaHead* head = Head();
    target.transform.position = {0, -900, 0};
    Update(head, 0.1f);
    ASSERT_EQ(head->GetState(), State::Watching);
    Signal(head, 2);
    Signal(head, 2);
    EXPECT_EQ(head->GetHitsRemaining(), 5);
    // Ten seconds are ample: at difficulty 0 the wait is at most 3.0 / 1.5 = 2 seconds.
    UpdateUntilChange(head);
    EXPECT_EQ(head->GetState(), State::Attacking) << "waits at most the full interval / 1.5";
    // A hit after the heals hurts, the last one kills.
    for (int i = 0; i < 4; ++i) {
        Signal(head, 1);
        EXPECT_EQ(head->GetState(), State::Hurt);
    }
    // The fifth hit uses up the last of the 5, so the healed hits count in full.
    Signal(head, 1);
    EXPECT_EQ(head->GetState(), State::Dying);
}

// The list has as many entries as the head has hits, so a count of 0 makes it empty even when it
// is present. With no hits to lose, the first hit already kills.
TEST_F(BossTest, WithoutHitsOrWithoutAListItIsSafe) {
    struct Case {
        const char* name;
        int32_t hitCount;
        bool list;
        State afterOneHit;
    };
    for (const Case c :
         {Case{"no hits", 0, false, State::Dying}, Case{"no hits, empty list", 0, true, State::Dying},
          Case{"no list", 3, false, State::Hurt}}) {
        archive::BossHead fields = Fields();
        fields.hitCount = c.hitCount;
        fields.hasSignalList = c.list;
        CScyllaHead* head = Head(fields);
        ASSERT_NE(head, nullptr) << c.name;
        target.transform.position = {0, -900, 0};
        Update(head, 0.1f);
        EXPECT_EQ(head->GetState(), State::Watching) << c.name;
        Signal(head, 1);
        EXPECT_EQ(head->GetState(), c.afterOneHit) << c.name;
    }
    // The recorders are shared by all three heads, so one sum covers every case: neither the alert
    // nor a death may reach a list that is absent or empty.
    EXPECT_EQ(ListSignals(1) + ListSignals(2), 0u);
}

// Waking needs a distance below the range, while a watching head still accepts a target exactly on
// it. At 1000 a dormant head sleeps on and a watching one keeps moving.
TEST_F(BossTest, TheRangeIsInclusiveWhenWatchingAndStrictWhenDormant) {
    archive::BossHead fields = Fields();
    // An interval of 100 puts the first attack about 67 seconds away, so no attack disturbs the
    // few seconds tested here.
    fields.shotIntervals = {100.0f, 100.0f, 100.0f};
    CScyllaHead* head = Head(fields);
    target.transform.position = {0, -1000, 0};
    Update(head, 0.1f);
    EXPECT_EQ(head->GetState(), State::Dormant) << "3-D distance equal to the range";
    target.transform.position = {0, -999, 0};
    Update(head, 0.1f);
    ASSERT_EQ(head->GetState(), State::Watching);
    for (int i = 0; i < 5; ++i) {
        Update(head, 0.5f);
    }
    EXPECT_GT(head->GetTrackPhase(), 0.0f);
    // The head moved along x: put the target exactly on the range horizontally.
    const Vector3 p = head->GetTransform()->position;
    // Measured from the head's present place, since it has left the origin. With equal x the
    // horizontal distance is exactly 1000, and the growing phase shows that this still counts as
    // in range.
    target.transform.position = {p.x, p.y - 1000.0f, 0};
    const float phase = head->GetTrackPhase();
    Update(head, 0.5f);
    EXPECT_GT(head->GetTrackPhase(), phase);
    EXPECT_EQ(head->GetState(), State::Watching);
    // One unit beyond the range; the head must end this update in Watching, not fall asleep.
    target.transform.position = {p.x, p.y - 1001.0f, 0};
    Update(head, 0.5f);
    EXPECT_EQ(head->GetState(), State::Watching) << "restarted";
}

TEST_F(BossTest, AFrameOfMoreThanOneSecondMovesNothing) {
    archive::BossHead fields = Fields();
    fields.shotIntervals = {100.0f, 100.0f, 100.0f};
    CScyllaHead* head = Head(fields);
    Signal(head, 3);
    target.transform.position = {0, -900, 0};
    // Exactly 1 second is still accepted: 1 of 10 seconds gives a phase of 0.1. The frame of 1.01
    // seconds below is ignored as a whole, not shortened to 1.
    Update(head, 1.0f);
    EXPECT_NEAR(head->GetTrackPhase(), 0.1f, 1e-6f);
    Update(head, 1.01f);
    EXPECT_NEAR(head->GetTrackPhase(), 0.1f, 1e-6f);
}

TEST_F(BossTest, TheDifficultyPicksTheShotInterval) {
    for (const uint16_t difficulty : {0, 1, 2}) {
        // Set before the head is built and woken, so it starts with this difficulty: 0, 1 and 2
        // give 3, 2 and 1.5 seconds.
        state.SetDifficulty(difficulty);
        CScyllaHead* head = Head();
        EXPECT_FLOAT_EQ(head->GetShotInterval(), Fields().shotIntervals[difficulty]) << difficulty;
    }
}

TEST_F(BossTest, AimingTurnsTheHeadAndClosesInWhileTheTargetIsFarAhead) {
    // The track's rotation is the identity: the head faces -y. Speed divisor 1000.
    struct Case {
        Vector3 target;
        float speedFactor;
        float yaw;
    };
    // At 800 ahead the factor is (800 - 500) / 1000 = 0.3, and the third case shows that sideways
    // distance does not enter into it. At 400 the same sum would give -0.1, yet -3 is expected, so
    // a near target gets a value of its own. The third target lies 45 degrees to the side, but one
    // update of 0.1 s turns the head by no more than 0.1.
    for (const Case c : {Case{{0, -800, 0}, 0.3f, 0.0f}, Case{{0, -400, 0}, -3.0f, 0.0f},
                         Case{{800, -800, 0}, (800.0f - 500.0f) / 1000.0f, 0.1f}}) {
        archive::BossHead fields = Fields();
        fields.aimMode = 0;
        fields.shotIntervals = {100.0f, 100.0f, 100.0f};
        fields.trackDuration = 1e6f; // the head stays at the track's start
        CScyllaHead* head = Head(fields);
        // Woken by signal because the third target is about 1131 away, too far to rouse a head by
        // itself.
        Signal(head, 3);
        target.transform.position = c.target;
        Update(head, 0.1f);
        EXPECT_NEAR(head->GetSpeedFactor(), c.speedFactor, 1e-4f) << c.target.x << " " << c.target.y;
        EXPECT_NEAR(head->GetYawOffset(), c.yaw, 1e-5f) << "at most one turn per second";
        EXPECT_NEAR(head->GetPitchOffset(), 0.0f, 1e-6f);
        for (int i = 0; i < 10; ++i) {
            Update(head, 0.1f);
        }
        // After ten more updates an unlimited turn would have come near the 0.785 radians to the
        // third target; the yaw must stay within 0.12 to either side.
        EXPECT_LE(std::fabs(head->GetYawOffset()), 0.12f + 1e-6f);
    }
}

TEST_F(BossTest, RecordsThatLeaveTheImageAreRefused) {
    const std::vector<uint8_t> whole = archive::BossHeadRecord(Fields()).GetBytes();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    std::vector<Case> cases;
    cases.push_back({"short", std::vector<uint8_t>(whole.begin(), whole.begin() + 0x200), "record outside"});
    std::vector<uint8_t> negative = whole;
    // The count is a little-endian 32-bit number, so this sets its sign bit and turns 3 into a
    // negative count.
    negative[scylla_head_record::kHitCountOffset + 3] = 0x80;
    cases.push_back({"negative hits", negative, "hit count"});
    std::vector<uint8_t> longList = whole;
    // Raises the count from 3 to 0x100003. As the list is as long as the count, it would then run
    // far past the end of the record, and the list check must catch it.
    longList[scylla_head_record::kHitCountOffset + 2] = 0x10;
    cases.push_back({"list too long", longList, "signal list"});
    std::vector<uint8_t> character = whole;
    // Moves the place of the character data to 0x100000 or beyond, outside the stored bytes.
    character[scylla_head_record::kCharacterOffset + 2] = 0x10;
    cases.push_back({"character outside", character, "character"});
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(CScyllaHead::Build(stage.Construction(c.bytes, 10702, 0), error), nullptr) << c.name;
        // Finding the expected fragment shows that the record was refused for the damage done to
        // it and not for some other reason.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

} // namespace
