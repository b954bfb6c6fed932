// End to end: the demo player walks to the bridge trigger, and while it stands inside the bridge slides out
// segment by segment.
#include "tools/demo/DemoTrigger.h"
#include "game/world/platform/SlideOutBridge.h"
#include "game/world/player/MainActor.h"
#include "tests/game/DemoKeys.h"
#include "tests/game/SoftDemoLevel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The player's body, reach wide, touches the trigger's box.
bool TouchesTrigger(const Vector3& at, float reach) {
    const float limit = demo::kBridgeTriggerHalfWidth + reach;
    return std::fabs(at.x - demo::kBridgeTriggerX) < limit && std::fabs(at.y - demo::kBridgeTriggerY) < limit;
}

TEST(DemoTriggerTest, ThePlayerNearTheBridgeSlidesItOut) {
    SoftDemoLevel demo;
    DemoLevelEngine& level = demo.level;
    ASSERT_NO_FATAL_FAILURE(level.Enter("level"));
    auto* player = level.Entry<CMainActor>(demo::kPlayerEntry);
    auto* bridge = level.Entry<CSlideOutBridge>(demo::kBridgeEntry);
    ASSERT_TRUE(player && bridge && level.Entry<CResourceObject>(demo::kBridgeTriggerEntry))
        << level.traces.Text();
    level.Frames(10);
    EXPECT_EQ(bridge->GetSegmentsOut(), 1);

    // Nothing moves the bridge until the player's body reaches the trigger.
    const float body = level.scene.box.halfSize;
    level.keyboard.Press(kKeyUp);
    for (int frame = 0; frame < 400 && bridge->GetSegmentsOut() == 1; ++frame) {
        level.Frames(1);
    }
    level.keyboard.Release(kKeyUp);
    EXPECT_TRUE(TouchesTrigger(player->GetPosition(), body + 20.0f));
    EXPECT_EQ(bridge->GetState(), CSlideOutBridge::SlidingOut);

    // Standing inside, the bridge slides out to its last segment.
    for (int frame = 0; frame < 500 && bridge->GetSegmentsOut() < bridge->GetSegmentCount(); ++frame) {
        level.Frames(1);
    }
    EXPECT_TRUE(TouchesTrigger(player->GetPosition(), body));
    EXPECT_EQ(bridge->GetSegmentsOut(), bridge->GetSegmentCount());
}

} // namespace
