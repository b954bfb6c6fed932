/*
 * Runs state actors inside the whole engine: an archive with three states, two actors and a
 * power-up is written, loaded through the root scope and stepped by real frames. Load does this
 * for each test and returns once the scene is active, after which the tests find objects by their
 * root entry number. One test then sends damage straight to an actor and checks the states, the
 * kill count and the carried power-up. The other saves a checkpoint, activates the scene again and
 * checks which actor is still stepped.
 */
#include "tests/game/GameFixture.h"

#include "core/resource/ResourceList.h"
#include "game/world/behaviour/BehaviorActor.h"
#include "game/world/behaviour/StateActorBehavior.h"
#include "game/world/powerup/PowerUp.h"
#include "game/world/stateactor/StateActor.h"
#include "game/world/stateactor/StateActorRecord.h"
#include "tools/archive/BehaviourRecords.h"
#include "tools/archive/PowerUpRecords.h"
#include "tools/archive/ScopeImageBuilder.h"
#include "tools/archive/StateActorRecords.h"

#include <gtest/gtest.h>

namespace {

namespace event = behavior_event;

// Root entries: 0 a spare state (a reference to entry 0 means none), 1 the state "alive", 2 the state
// "dead" (its kill and release flags set), 3 a state actor of health 2 that saves its checkpoint word 0 and
// carries 5, a power-up, 4 one that saves the word 1. The actors stand at the origin (the game library builds
// no transformations).
constexpr uint16_t kAlive = 1;
constexpr uint16_t kDead = 2;
constexpr uint16_t kFighter = 3;
constexpr uint16_t kMarked = 4;
constexpr uint16_t kPickUp = 5;

// One part with one set lasting 1 second, the smallest character these actors are given to
// animate.
archive::CharacterData OneClip() {
    archive::CharacterData data;
    data.partCount = 1;
    archive::PartSetData set;
    set.duration = 1.0f;
    archive::CharacterPartData part;
    part.bitsLow = 0x08;
    part.box = archive::Box{{-10, -10, 0}, {10, 10, 40}};
    set.parts.push_back(part);
    data.sets.push_back(set);
    return data;
}

// The state actors of a scene, built by the game's factory from the archive and driven by the engine.
class StateActorSceneTest : public GameFixture {
protected:
    // Returns void because the ASSERT macros used inside need it, which is also why this is not
    // done in a constructor.
    void Load() {
        archive::ScopeImageBuilder root(1);
        // Takes entry 0, so that the state "alive" gets a number a reference can name.
        root.AddRecord(10307, archive::AnimPlayBehaviourRecord({}));
        archive::Behaviour alive;
        // Being hurt leads back into the same state, so a hit that does not kill restarts "alive"
        // rather than leaving it.
        alive.transitions = {{event::kHurt, {kAlive}}, {event::kDied, {kDead}}};
        alive.collisionMode = 1;
        root.AddRecord(10307, archive::AnimPlayBehaviourRecord(alive));
        archive::Behaviour dead;
        // An index of -1 selects no animation.
        dead.animationIndex = -1;
        dead.killFlag = 1;
        dead.releaseFlag = 1;
        root.AddRecord(10307, archive::AnimPlayBehaviourRecord(dead));
        // The word 0 makes the fighter, entry 3, and the word 1 the marked actor, entry 4; the
        // order of the list decides which is which.
        for (int32_t word : {0, 1}) {
            archive::StateActor actor;
            actor.initialBehaviour = {kAlive};
            actor.health = {2, 2, 2};
            actor.mainCharacter = OneClip();
            actor.checkpointFlag = 1;
            actor.checkpointWord = word;
            if (word == 0) {
                // Names entry 5 before that record is added; the reference is only a number until
                // the archive is loaded.
                actor.carried = {{kPickUp}};
            }
            root.AddRecord(static_cast<int16_t>(state_actor_record::kClassId),
                           archive::StateActorRecord(actor));
        }
        archive::PowerUpData pickUp;
        pickUp.score = 10;
        root.AddRecord(10301, archive::PowerUpRecord(pickUp));
        archive::ArchiveWriter writer;
        writer.Place(0, archive::StreamBuilder().AddScopeImage(root.Build()));
        WriteArchive(writer);
        // The start function has to be in place before StartEngine runs.
        engine.Config().startGame = StartGameWorld;
        StartEngine();
        proxy = Scopes()->GetRoot();
        ASSERT_NE(proxy, nullptr);
        // Loading is spread over frames, so this steps until the scope is active but gives up
        // after 20 frames and lets the ASSERT below fail.
        for (int frame = 0; frame < 20 && proxy->GetState() != ScopeActive; ++frame) {
            Frames(1);
        }
        ASSERT_EQ(proxy->GetState(), ScopeActive);
        // With the scene active, two more frames give the actors some state time, which the first
        // test expects to be above 0.
        SendScene(Actors(), SceneActiveMessage);
        Frames(2);
    }
    // Null when the slot is missing, is empty or holds another type, so one ASSERT_NE covers all
    // three.
    CStateActor* Actor(uint16_t entry) const {
        ResourceSlot* slot = proxy->GetResource(entry);
        return slot ? dynamic_cast<CStateActor*>(slot->object) : nullptr;
    }
    CResourceObject* Entry(uint16_t entry) const {
        ResourceSlot* slot = proxy->GetResource(entry);
        return slot ? slot->object : nullptr;
    }
    // The caller picks a new serial for each hit, because an actor ignores a repeat of the last
    // one.
    static void Hit(CStateActor* actor, uint32_t serial) {
        DamageRecord hit;
        hit.amount = 1;
        hit.serial = serial;
        actor->Receive(nullptr, DamageMessage, reinterpret_cast<uintptr_t>(&hit), 0);
    }

    IRVScopeProxy* proxy = nullptr;
};

TEST_F(StateActorSceneTest, TakesDamageDiesReleasesWhatItCarriesAndIsKilled) {
    Load();
    CStateActor* fighter = Actor(kFighter);
    ASSERT_NE(fighter, nullptr);
    EXPECT_TRUE(fighter->IsWoken());
    // The entry is a CResourceObject and the actor reports the behaviour interface; the cast
    // brings both to the same type, so that the comparison is one of identity.
    EXPECT_EQ(fighter->GetBehaviour(), dynamic_cast<IRVStateActorBehavior*>(Entry(kAlive)));
    EXPECT_GT(fighter->GetStateTime(), 0.0f) << "the actor manager steps it";
    auto* pickUp = dynamic_cast<CPowerUp*>(Entry(kPickUp));
    ASSERT_NE(pickUp, nullptr);
    EXPECT_EQ(pickUp->GetState(), CPowerUp::Hidden) << "a carried power-up hides while its carrier is active";

    Hit(fighter, 100);
    EXPECT_EQ(fighter->GetHealth(), 1);
    EXPECT_EQ(fighter->GetBehaviour(), dynamic_cast<IRVStateActorBehavior*>(Entry(kAlive)));
    // The second hit takes the health from 1 to 0, which raises the died event instead of the hurt
    // one.
    Hit(fighter, 101);
    EXPECT_EQ(fighter->GetBehaviour(), dynamic_cast<IRVStateActorBehavior*>(Entry(kDead)));
    EXPECT_EQ(Actors()->GetKilledCount(), 1u);
    EXPECT_EQ(pickUp->GetState(), CPowerUp::Appearing) << "the dying state releases what the actor carries";
    // Compared for exact equality below, since an actor that gets no update keeps the very same
    // value.
    const float frozen = fighter->GetStateTime();
    Frames(3);
    EXPECT_EQ(fighter->GetStateTime(), frozen) << "a killed actor is no longer stepped";
}

TEST_F(StateActorSceneTest, CheckpointRestoreRemovesTheActorsThatSavedANonzeroWord) {
    Load();
    // The save must come before the second activation: the words written here are what the actors
    // get back when the scene becomes active again.
    SendScene(Actors(), ScopeCheckpointSaveMessage);
    SendScene(Actors(), SceneActiveMessage);
    EXPECT_EQ(Actors()->GetKilledCount(), 1u) << "only the actor that saved the word 1";
    CStateActor* fighter = Actor(kFighter);
    CStateActor* marked = Actor(kMarked);
    ASSERT_NE(fighter, nullptr);
    // A killed actor still occupies its entry, so its state time can be read and seen to stand
    // still.
    ASSERT_NE(marked, nullptr);
    const float fighterTime = fighter->GetStateTime();
    const float markedTime = marked->GetStateTime();
    Frames(2);
    EXPECT_GT(fighter->GetStateTime(), fighterTime);
    EXPECT_EQ(marked->GetStateTime(), markedTime);
}

} // namespace
