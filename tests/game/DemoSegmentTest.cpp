// End to end: the demo level streams its near segment first; when the camera passes the gate, the near
// segment's trigger releases its own segment and the far one streams in; back before the gate, the far
// segment's trigger brings the near one back. A checkpoint keeps the segment that was live.
#include "core/component/ComponentTable.h"
#include "core/resource/Resolve.h"
#include "core/scope/ScopeBase.h"
#include "game/world/player/MainActor.h"
#include "game/world/player/MainBehaviour.h"
#include "game/world/scenery/OrnamentalFixed.h"
#include "game/world/trigger/SegmentTrigger.h"
#include "graphics/camera/Camera.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/system3d/3DSystem.h"
#include "tests/game/SoftDemoLevel.h"
#include "tools/demo/DemoSegments.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class DemoSegmentTest : public ::testing::Test, public SoftDemoLevel {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(level.Enter("level"));
        player = level.Entry<CMainActor>(demo::kPlayerEntry);
        ASSERT_TRUE(player) << level.traces.Text();
        level.Frames(10);
    }
    // The scope ids of the scene's segments, newest first, and the states they are in.
    std::vector<uint16_t> Segments(int32_t state = ScopeActive) const {
        std::vector<uint16_t> ids;
        for (IRVScopeProxy* segment = level.sceneScope->GetFirstChild(); segment;
             segment = segment->GetNextSibling()) {
            if (segment->GetState() == state && segment->GetImage()) {
                ids.push_back(segment->GetImage()->GetScopeId());
            }
        }
        return ids;
    }
    template <typename T>
    T* SegmentEntry(uint16_t entry) {
        IRVScopeProxy* segment = level.sceneScope->GetFirstChild();
        return segment ? ResolveAs<T>(segment, archive::Reference{entry}.Encode(), "DemoSegmentTest")
                       : nullptr;
    }
    // The beacon of the active segment hovers on its side of the gate.
    float BeaconY() {
        auto* beacon = SegmentEntry<COrnamentalFixed>(demo::kBeaconEntry);
        return beacon ? beacon->GetTransform()->position.y : 0.0f;
    }
    static float CameraY() {
        auto* system = GetInterfaceAs<IRV3DSystem>(GraphicEngineComponentId, System3DInterfaceId);
        return system->GetCamera()->GetPosition()->position.y;
    }
    // Moves the player to (x, y) and runs frames until the segment is the only active one.
    bool WalkUntilOnly(float x, float y, uint16_t segment) {
        player->GetPosition().x = x;
        player->GetPosition().y = y;
        for (int frame = 0; frame < 300 && Segments() != std::vector<uint16_t>{segment}; ++frame) {
            level.Frames(1);
        }
        return Segments() == std::vector<uint16_t>{segment};
    }

    CMainActor* player = nullptr;
};

TEST_F(DemoSegmentTest, TheGateSwapsTheNearAndTheFarSegment) {
    EXPECT_EQ(Segments(), std::vector<uint16_t>{demo::kNearSegmentScopeId});
    auto* trigger = SegmentEntry<CSegmentTrigger>(demo::kSegmentTriggerEntry);
    ASSERT_TRUE(trigger) << level.traces.Text();
    EXPECT_EQ(trigger->GetCurrentSide(), CSegmentTrigger::BeforeGate);
    EXPECT_GT(CameraY(), demo::kGateY);
    EXPECT_GT(BeaconY(), demo::kGateY);

    // South, past the gate: the far segment replaces the near one.
    ASSERT_TRUE(WalkUntilOnly(1000.0f, -2275.0f, demo::kFarSegmentScopeId)) << level.traces.Text();
    EXPECT_LT(CameraY(), demo::kGateY);
    EXPECT_TRUE(Segments(ScopeReleased).empty());
    trigger = SegmentEntry<CSegmentTrigger>(demo::kSegmentTriggerEntry);
    ASSERT_TRUE(trigger);
    EXPECT_EQ(trigger->GetCurrentSide(), CSegmentTrigger::PastGate);
    EXPECT_LT(BeaconY(), demo::kGateY);

    // Back at the start: the near segment again.
    ASSERT_TRUE(WalkUntilOnly(1000.0f, 0.0f, demo::kNearSegmentScopeId)) << level.traces.Text();
    EXPECT_GT(CameraY(), demo::kGateY);
    trigger = SegmentEntry<CSegmentTrigger>(demo::kSegmentTriggerEntry);
    ASSERT_TRUE(trigger);
    EXPECT_EQ(trigger->GetCurrentSide(), CSegmentTrigger::BeforeGate);
    EXPECT_GT(BeaconY(), demo::kGateY);
}

// Saved past the gate, the player walks back (the near segment returns) and is killed: the respawn at the
// checkpoint reloads the far segment, its trigger past the gate, and nothing flips back.
TEST_F(DemoSegmentTest, ARespawnReloadsTheSegmentLiveAtTheCheckpoint) {
    ASSERT_TRUE(WalkUntilOnly(1000.0f, -2275.0f, demo::kFarSegmentScopeId)) << level.traces.Text();
    level.Frames(10);
    GameEngine::Scopes()->Receive(nullptr, SaveStateMessage, 0, 0);
    ASSERT_TRUE(WalkUntilOnly(1000.0f, 0.0f, demo::kNearSegmentScopeId)) << level.traces.Text();

    DamageRecord hit;
    hit.amount = 1000;
    ASSERT_EQ(player->Receive(nullptr, DamageMessage, reinterpret_cast<uintptr_t>(&hit), 0), 1u);
    auto* idle = level.Entry<IMainBehaviour>(demo::kPlayerIdleEntry);
    for (int frame = 0; frame < 400 && player->GetBehaviour() != idle; ++frame) {
        level.Frames(1);
    }
    ASSERT_EQ(player->GetBehaviour(), idle);
    level.Frames(20);
    EXPECT_EQ(Segments(), std::vector<uint16_t>{demo::kFarSegmentScopeId});
    EXPECT_LT(CameraY(), demo::kGateY);
    auto* trigger = SegmentEntry<CSegmentTrigger>(demo::kSegmentTriggerEntry);
    ASSERT_TRUE(trigger);
    EXPECT_EQ(trigger->GetCurrentSide(), CSegmentTrigger::PastGate);
    EXPECT_LT(BeaconY(), demo::kGateY);
}

} // namespace
