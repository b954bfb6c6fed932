/*
 * Takes a power-up through its life: resting, hidden, appearing at a carrier, collected and gone.
 * The fixture fills a data record with entry numbers on a stage, and a test adjusts that record
 * before Make builds the power-up from it and wakes it. Touches, time steps and spawning are then
 * sent as messages, and the results are read from the power-up's state, the messages the collector
 * received, and the doubles that record kills and saves.
 */
#include "game/world/powerup/PowerUp.h"
#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "devices/sound/SampleDescriptor.h"
#include "game/world/collision/AxisBoxCollD.h"
#include "game/world/collision/LogicCollisionSystem.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/powerup/PowerUpRecord.h"
#include "graphics/transform/Transformation.h"
#include "tests/game/RecordingDoubles.h"
#include "tests/game/ScopeManagerDouble.h"
#include "tests/game/WorldObjectStage.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/PowerUpRecords.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace {

// One boxed part in three clips: idle (1 s), collect (0.5 s) and appear (1 s). The box's category is 1 and
// it reacts to category 1.
archive::CharacterData PickUpCharacter() {
    archive::CharacterData data;
    data.partCount = 1;
    for (float duration : {1.0f, 0.5f, 1.0f}) {
        archive::PartSetData set;
        set.duration = duration;
        set.box = {{-5, -5, -5}, {5, 5, 5}};
        archive::CharacterPartData part;
        part.bitsLow = 1;
        part.bitsHigh = 1;
        part.box = archive::Box{{-5, -5, -5}, {5, 5, 5}};
        set.parts.push_back(part);
        data.sets.push_back(set);
    }
    return data;
}

// Entries: 0 the track (from (0, 0, 0) at 0 to (0, 100, 0) at 1), 1-3 the lives, health and checkpoint
// sounds; the collector and the power-ups follow.
class PowerUpTest : public ::testing::Test {
protected:
    // The entry numbers in the data depend on the order of adding here: the track comes first and
    // is 0, then the three sounds are 1 to 3.
    PowerUpTest() {
        RegisterComponent(ActorManagerId, &actors, 6);
        RegisterComponent(ScopeManagerId, &scopes, 5);
        RegisterComponent(LogicCollisionSystemId, &logic, 15);
        stage.AddTransformation(archive::TransformPosRecord({}, {{{0, 0, 0}, {0, 100, 0}}}),
                                TransformPosTypeId);
        for (float frequency : {1.0f, 2.0f, 3.0f}) {
            SoundParams params;
            params.frequency = frequency;
            stage.Add(&sounds.emplace_back(params));
        }
        // The collector stands at the track's end, where a power-up rests, so their boxes overlap
        // in the collision system test.
        collector.transform.position = {0, 100, 0};
        collector.transform.rotation.SetIdentity();
        stage.Add(&collector);
        data.character = PickUpCharacter();
        data.track = {0};
        data.livesSound = {1};
        data.healthSound = {2};
        data.checkpointSound = {3};
    }
    // Builds the power-up and wakes it as the actor manager does at registration.
    CPowerUp* Make() {
        // The record is read at this point, so later changes to the data do not reach this
        // power-up. Each call uses the same id.
        CPowerUp* powerUp = stage.Build<CPowerUp>(archive::PowerUpRecord(data), 10301, 0x00020030);
        powerUp->Receive(nullptr, ActorWakeMessage, 0, 0);
        powerUp->Receive(nullptr, ActorActivateMessage, 0, 0);
        return powerUp;
    }
    // Delivers the contact directly, past the collision system, so it arrives even when the
    // descriptor is disabled. The toucher may be null.
    static void Touch(CPowerUp* powerUp, IRVClient* toucher) {
        ContactRecord contact;
        contact.otherOwner = toucher;
        powerUp->Receive(toucher, ContactMessage, reinterpret_cast<uintptr_t>(&contact), 0);
    }
    static void Update(CPowerUp* powerUp, float seconds) {
        powerUp->Receive(nullptr, ActorUpdateMessage, reinterpret_cast<uintptr_t>(&seconds), 0);
    }
    std::vector<uint32_t> Gifts() const {
        std::vector<uint32_t> gifts;
        for (const ReceivedMessage& m : collector.received) {
            gifts.push_back(m.message);
        }
        return gifts;
    }
    // The index is one below the entry number: Sound(2) is the checkpoint sound, entry 3. Tests
    // compare the address, which tells which descriptor was chosen.
    const SoundParams* Sound(size_t i) const { return &sounds[i].GetParams(); }

    EngineResetScope reset;
    ActorManagerDouble actors;
    ScopeRequests scopes;
    CLogicCollisionSystem logic;
    std::deque<CSampleDescriptor> sounds;
    RecordingActor collector;
    // Declared after the managers, sounds and collector, so it is destroyed before them and what
    // it refers to is still there.
    WorldObjectStage stage;
    archive::PowerUpData data;
};

TEST_F(PowerUpTest, RegistersAndRestsAtTheTrackEnd) {
    data.windowStart = 100;
    data.windowEnd = 300;
    CPowerUp* powerUp = Make();
    ASSERT_EQ(actors.infos.size(), 1u);
    EXPECT_EQ(actors.infos[0]->flags, kClientWantsUpdate | kClientWantsDraw);
    EXPECT_EQ(actors.infos[0]->id, 0x00020030u);
    EXPECT_EQ(actors.infos[0]->windowStart, 100);
    EXPECT_EQ(powerUp->GetKind(), ActorKind::PowerUp);
    EXPECT_EQ(powerUp->GetState(), CPowerUp::Idle);
    EXPECT_FLOAT_EQ(powerUp->GetTransform()->position.y, 100.0f);
    EXPECT_EQ(powerUp->GetDescriptor().IsEnabled(), 1);
    EXPECT_EQ(powerUp->Receive(nullptr, ActorQueryIdMessage, 0, 0), 0u) << "no checkpoint record of its own";
    powerUp->SetActivityWindow(250.9f, 750.2f);
    // The window is stored in whole numbers with the fraction cut off: 250.9 becomes 250, not 251.
    EXPECT_EQ(actors.infos[0]->windowStart, 250);
    EXPECT_EQ(actors.infos[0]->windowEnd, 750);
}

TEST_F(PowerUpTest, CollectGivesTheAmountsInOrder) {
    struct Case {
        int16_t score;
        int16_t lives;
        int16_t health;
        std::vector<uint32_t> gifts;
        std::optional<size_t> sound;
    };
    // An amount of zero sends nothing, while a negative score is still sent. The lives sound wins
    // over the health sound when both are given, and a score alone has no sound.
    const Case cases[] = {
        {0, 1, 2, {AddLifeMessage, AddHealthMessage}, 0},
        {-5, 0, 0, {AddScoreMessage}, std::nullopt},
        {10, 0, 3, {AddScoreMessage, AddHealthMessage}, 1},
        {0, 0, 0, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        data.score = c.score;
        data.lives = c.lives;
        data.health = c.health;
        // The run-time sound word holds garbage; it is never taken for a descriptor.
        data.storedCollectSound = 0xDEADBEEF;
        // The collector serves all the rounds, so the gifts of the round before must go first.
        collector.received.clear();
        CPowerUp* powerUp = Make();
        Touch(powerUp, &collector);
        EXPECT_EQ(powerUp->GetState(), CPowerUp::Collected);
        EXPECT_EQ(powerUp->GetDescriptor().IsEnabled(), 0);
        EXPECT_EQ(Gifts(), c.gifts) << c.score << " " << c.lives << " " << c.health;
        EXPECT_EQ(powerUp->GetCollectSound().GetParams(), c.sound ? Sound(*c.sound) : nullptr);
        for (const ReceivedMessage& m : collector.received) {
            // The cast goes through IRVActor because an object with several bases can have a
            // different address for each of them, and the sender is compared by address.
            EXPECT_EQ(m.sender, static_cast<IRVUnknown*>(static_cast<IRVActor*>(powerUp)));
            const int32_t amount = static_cast<int32_t>(m.p1);
            EXPECT_EQ(amount, m.message == AddScoreMessage  ? c.score
                              : m.message == AddLifeMessage ? c.lives
                                                            : c.health);
        }
    }
}

TEST_F(PowerUpTest, GoneAfterTheCollectClipWithItsIdKilledThenTheCheckpoint) {
    data.checkpoint = true;
    data.lives = 1;
    CPowerUp* powerUp = Make();
    // With one life to give, the lives sound, Sound(0), would be chosen if this were not a
    // checkpoint.
    EXPECT_EQ(powerUp->GetCollectSound().GetParams(), Sound(2))
        << "the checkpoint sound, whatever the amounts";
    Touch(powerUp, &collector);
    Update(powerUp, 0.3f);
    EXPECT_TRUE(actors.killed.empty());
    EXPECT_TRUE(scopes.messages.empty());
    // Together 0.6 s, past the 0.5 s of the collect clip; the first step alone was not.
    Update(powerUp, 0.3f);
    EXPECT_EQ(powerUp->GetState(), CPowerUp::Gone);
    EXPECT_EQ(actors.killed, std::vector<uint32_t>{0x00020030u});
    EXPECT_EQ(scopes.messages, std::vector<uint32_t>{SaveStateMessage});
    // Gone for good: nothing collects it again, its destruction kills nothing more.
    Touch(powerUp, &collector);
    EXPECT_EQ(collector.Count(AddLifeMessage), 1u);
    stage.Destroy(powerUp);
    EXPECT_EQ(actors.killed.size(), 1u);
}

TEST_F(PowerUpTest, DestroyedDuringTheCollectClipIsStillKilled) {
    CPowerUp* powerUp = Make();
    Touch(powerUp, &collector);
    Update(powerUp, 0.1f);
    stage.Destroy(powerUp);
    // The clip had 0.4 s left and the power-up was not yet gone, so it is the destruction that
    // reports the id as killed.
    EXPECT_EQ(actors.killed, std::vector<uint32_t>{0x00020030u});
    EXPECT_TRUE(scopes.messages.empty());
}

TEST_F(PowerUpTest, IgnoresNonActorsAndTouchesOutsideIdleOrAppearing) {
    RecordingClient client;
    CPowerUp* powerUp = Make();
    Touch(powerUp, &client);
    Touch(powerUp, nullptr);
    EXPECT_EQ(powerUp->GetState(), CPowerUp::Idle);
    powerUp->Hide();
    // The descriptor is already disabled, but the contact is sent directly, so here the state
    // itself has to refuse it.
    Touch(powerUp, &collector);
    EXPECT_EQ(powerUp->GetState(), CPowerUp::Hidden);
    EXPECT_EQ(powerUp->GetDescriptor().IsEnabled(), 0);
    EXPECT_TRUE(collector.received.empty());
}

TEST_F(PowerUpTest, CarriedPowerUpAppearsAtItsCarrierAndGlides) {
    struct Case {
        int32_t mode;
        Vector3 end;
    };
    // Mode 0 ends at the track's end; otherwise the carrier's point plus the track's move (0, 100, 0).
    for (const Case c : {Case{0, {0, 100, 0}}, Case{1, {50, 120, 10}}}) {
        data.state = CPowerUp::Hidden;
        data.appearMode = c.mode;
        data.appearDuration = 1.0f;
        CPowerUp* powerUp = Make();
        EXPECT_EQ(powerUp->GetState(), CPowerUp::Hidden);
        // A sender that is not an actor gives no place to appear at, so the power-up stays hidden.
        RecordingClient notAnActor;
        powerUp->Receive(&notAnActor, SpawnAtSenderMessage, 0, 0);
        EXPECT_EQ(powerUp->GetState(), CPowerUp::Hidden);
        RecordingActor carrier;
        carrier.transform.position = {50, 20, 10};
        carrier.transform.rotation.SetIdentity();
        powerUp->Receive(&carrier, SpawnAtSenderMessage, 0, 0);
        ASSERT_EQ(powerUp->GetState(), CPowerUp::Appearing);
        EXPECT_FLOAT_EQ(powerUp->GetTransform()->position.x, 50.0f);
        // The appear lasts 1 s, so its half is at 0.5: the steps reach 0.4, then 0.6, then 1.1,
        // which is past the end.
        Update(powerUp, 0.4f);
        EXPECT_EQ(powerUp->GetDescriptor().IsEnabled(), 0) << "untouchable in the first half";
        Update(powerUp, 0.2f);
        EXPECT_EQ(powerUp->GetDescriptor().IsEnabled(), 1);
        Update(powerUp, 0.5f);
        EXPECT_EQ(powerUp->GetState(), CPowerUp::Idle);
        const Vector3& at = powerUp->GetTransform()->position;
        // Mode 1 ends at (50, 20, 10) + (0, 100, 0) = (50, 120, 10); mode 0 leaves the carrier's
        // point and glides to (0, 100, 0).
        EXPECT_FLOAT_EQ(at.x, c.end.x) << c.mode;
        EXPECT_FLOAT_EQ(at.y, c.end.y) << c.mode;
        EXPECT_FLOAT_EQ(at.z, c.end.z) << c.mode;
    }
}

TEST_F(PowerUpTest, TouchInTheSecondHalfOfTheAppearCollectsItWhereItIs) {
    data.state = CPowerUp::Hidden;
    CPowerUp* powerUp = Make();
    powerUp->Receive(&collector, SpawnAtSenderMessage, 0, 0);
    // Past the half, so the box can be touched although the power-up is still appearing.
    Update(powerUp, 0.6f);
    Touch(powerUp, &collector);
    EXPECT_EQ(powerUp->GetState(), CPowerUp::Collected);
}

TEST_F(PowerUpTest, CollectedThroughTheLogicCollisionSystem) {
    data.score = 7;
    CPowerUp* powerUp = Make();
    logic.SetStaticMask(0x4000);
    const BoundingBox box{{-2, -2, -2}, {2, 2, 2}};
    CAxisBoxCollD body(&collector.transform.position, &box);
    // Holds the bit of the static mask and bit 1, the category the pick-up reacts to; the collide
    // mask below matches the pick-up's own category 1.
    body.SetCategory(0x4001);
    body.SetCollideMask(1);
    CLogicCollDescInfo node(&body, &collector);
    logic.Add(&node);
    logic.RunPasses();
    EXPECT_EQ(powerUp->GetState(), CPowerUp::Collected);
    EXPECT_EQ(collector.Count(AddScoreMessage), 1u);
    // Deactivated, it leaves the system.
    powerUp->Receive(nullptr, ActorDeactivateMessage, 0, 0);
    // The node, the body and the box are locals, so the system has to let go of them before the
    // test ends.
    logic.Remove(&node);
}

TEST_F(PowerUpTest, WithoutACharacterItStillWorks) {
    data.character.reset();
    data.score = 1;
    CPowerUp* powerUp = Make();
    // The position comes from the track and needs no character.
    EXPECT_FLOAT_EQ(powerUp->GetTransform()->position.y, 100.0f);
    powerUp->Receive(nullptr, ActorDrawMessage, 0, 0);
    Touch(powerUp, &collector);
    Update(powerUp, 0.1f);
    // Without a collect clip there is nothing to wait for, so the first update after the touch
    // already ends it.
    EXPECT_EQ(powerUp->GetState(), CPowerUp::Gone);
    EXPECT_EQ(collector.Count(AddScoreMessage), 1u);
}

} // namespace
