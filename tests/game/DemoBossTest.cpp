// End to end: the boss at the end of the demo level. Damage does not reach the head; each weak point the gun
// breaks is one hit on it; the last break kills it, and its death opens the level's end-of-level menu. A
// checkpoint restore in the middle of the fight leaves the hits taken and the head killable.
#include "tools/demo/DemoBoss.h"
#include "game/front/menus/EndOfLevelMenu.h"
#include "game/world/boss/ScyllaHead.h"
#include "game/world/stateactor/SimpleStateActor.h"
#include "tests/game/SoftDemoLevel.h"
#include "tools/demo/DemoArchive.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using State = CScyllaHead::State;

class DemoBossTest : public ::testing::Test, public SoftDemoLevel {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(level.Enter("level"));
        head = level.Entry<CScyllaHead>(demo::kBossEntry);
        levelEnd = level.Entry<CEndOfLevelMenu>(demo::kLevelEndOfLevelEntry);
        ASSERT_TRUE(head && levelEnd) << level.traces.Text();
        for (uint16_t i = 0; i < demo::kWeakPointCount; ++i) {
            points[i] = level.Entry<CSimpleStateActor>(demo::kWeakPointEntry(i));
            ASSERT_TRUE(points[i]) << i << level.traces.Text();
        }
        level.Frames(10);
        ASSERT_TRUE(head->IsWoken());
    }

    // A shot of the player's gun on the weak point: one damage with a fresh serial.
    void Shoot(uint16_t point) {
        DamageRecord hit;
        hit.amount = 1;
        hit.serial = ++serial;
        points[point]->Receive(nullptr, DamageMessage, reinterpret_cast<uintptr_t>(&hit), 0);
    }

    // Frames until the head is in the state; false when it does not get there in a few seconds.
    bool RunUntil(State state) {
        for (int frame = 0; frame < 300 && head->GetState() != state; ++frame) {
            level.Frames(1);
        }
        return head->GetState() == state;
    }

    // Frames until the level's end-of-level menu opens; false when it does not.
    bool RunUntilLevelEnds() {
        for (int frame = 0; frame < 200 && levelEnd->GetState() == CEndOfLevelMenu::Closed; ++frame) {
            level.Frames(1);
        }
        return levelEnd->GetState() != CEndOfLevelMenu::Closed;
    }

    // Frames until the scene controller has traced the scene active once more; false when it does not.
    bool RunUntilActiveAgain(uint32_t scene) {
        const size_t before = level.TimesActive(scene);
        for (int frame = 0; frame < 200 && level.TimesActive(scene) == before; ++frame) {
            level.Frames(1);
        }
        return level.TimesActive(scene) > before;
    }

    CScyllaHead* head = nullptr;
    CEndOfLevelMenu* levelEnd = nullptr;
    std::array<CSimpleStateActor*, demo::kWeakPointCount> points{};
    uint32_t serial = 0;
};

TEST_F(DemoBossTest, EachBrokenWeakPointIsAHitAndTheLastEndsTheLevel) {
    EXPECT_EQ(head->GetState(), CScyllaHead::Dormant);
    EXPECT_EQ(head->GetHitsRemaining(), demo::kWeakPointCount);
    // Damage to the head itself does nothing: it counts hits by signals only.
    DamageRecord damage;
    damage.amount = 10;
    damage.serial = ++serial;
    head->Receive(nullptr, DamageMessage, reinterpret_cast<uintptr_t>(&damage), 0);
    EXPECT_EQ(head->GetHitsRemaining(), demo::kWeakPointCount);

    for (uint16_t i = 0; i + 1 < demo::kWeakPointCount; ++i) {
        SCOPED_TRACE(i);
        Shoot(i);
        EXPECT_EQ(points[i]->GetCurrentState(), 1);
        EXPECT_EQ(head->GetHitsRemaining(), demo::kWeakPointCount - 1 - i);
        EXPECT_EQ(head->GetState(), CScyllaHead::Hurt);
        // A second shot at a broken point is no hit.
        Shoot(i);
        EXPECT_EQ(head->GetHitsRemaining(), demo::kWeakPointCount - 1 - i);
        EXPECT_TRUE(RunUntil(CScyllaHead::Watching));
    }
    Shoot(demo::kWeakPointCount - 1);
    EXPECT_EQ(head->GetHitsRemaining(), 0);
    EXPECT_EQ(head->GetState(), CScyllaHead::Dying);
    EXPECT_TRUE(RunUntil(CScyllaHead::Collapsing));
    // Entering its last state the head opens the level's end-of-level menu.
    EXPECT_TRUE(RunUntil(CScyllaHead::Dead));
    // A hit after its death does not bring it back.
    head->Receive(nullptr, SignalMessage, 1, 0);
    EXPECT_EQ(head->GetState(), CScyllaHead::Dead);
    EXPECT_EQ(head->GetHitsRemaining(), 0);
    EXPECT_TRUE(RunUntilLevelEnds()) << level.traces.Text();
}

TEST_F(DemoBossTest, AfterACheckpointRestoreTheBossStaysKillable) {
    Shoot(0);
    ASSERT_EQ(head->GetHitsRemaining(), demo::kWeakPointCount - 1);
    level.Frames(5);
    // Breaking a weak point took a checkpoint: the restore leaves it broken, the hit taken and the head at
    // the start of its track, dormant.
    GameEngine::Scopes()->Receive(nullptr, RestoreStateMessage, 0, 0);
    ASSERT_TRUE(RunUntilActiveAgain(demo::kLevelScene)) << level.traces.Text();
    EXPECT_EQ(head->GetState(), CScyllaHead::Dormant);
    EXPECT_EQ(head->GetTrackPhase(), 0.0f);
    EXPECT_EQ(head->GetHitsRemaining(), demo::kWeakPointCount - 1);
    Shoot(0);
    EXPECT_EQ(head->GetHitsRemaining(), demo::kWeakPointCount - 1);
    for (uint16_t i = 1; i < demo::kWeakPointCount; ++i) {
        Shoot(i);
    }
    EXPECT_EQ(head->GetHitsRemaining(), 0);
    EXPECT_EQ(head->GetState(), CScyllaHead::Dying);
    EXPECT_TRUE(RunUntilLevelEnds()) << level.traces.Text();
}

} // namespace
