/*
 * Drives the animation handler purely through messages and play requests, and observes it through
 * visuals that note each draw. A request occupies a slot, draw messages show it at its current
 * phase, update messages advance it, and its end or a scope message frees the slot.
 */
#include "game/world/animation/AnimationHandler.h"
#include "core/scope/ScopeMessages.h"
#include "game/world/message/GameMessages.h"
#include "graphics/camera/Visual.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records the phase and the placement's x of every draw.
class RecordingVisual : public CVisual {
public:
    int32_t GetTypeCode() const override { return 0; }
    void Draw(const ObjectTransform& placement, int32_t, float phase) override {
        phases.push_back(phase);
        xs.push_back(placement.position.x);
    }
    std::vector<float> phases;
    std::vector<float> xs;
};

class AnimationHandlerTest : public ::testing::Test {
protected:
    void Update(float seconds) {
        // The message carries the address of the local seconds value, which is valid just for the
        // duration of this call.
        handler.Receive(nullptr, ActorUpdateMessage, reinterpret_cast<uintptr_t>(&seconds), 1);
    }
    void Draw() { handler.Receive(nullptr, ActorDrawMessage, 0, 0); }

    CAnimationHandler handler;
    ObjectTransform placement{};
};

TEST_F(AnimationHandlerTest, AVisualPlaysForItsDurationAtTheCopiedPlacement) {
    RecordingVisual visual;
    placement.position.x = 3.0f;
    handler.PlayObject(&visual, &placement, 0.5f);
    placement.position.x = 9.0f;
    // Drawing comes before updating, so the phases seen are 0, 0.2 / 0.5 = 0.4 and 0.8. The third
    // update reaches 1.2 and frees the slot, leaving the fourth draw nothing to record.
    for (int frame = 0; frame < 4; ++frame) {
        Draw();
        Update(0.2f);
    }
    EXPECT_EQ(visual.phases, (std::vector<float>{0.0f, 0.4f, 0.8f}));
    EXPECT_EQ(visual.xs, (std::vector<float>{3.0f, 3.0f, 3.0f}));
    EXPECT_EQ(handler.GetBusyCount(), 0u);
}

TEST_F(AnimationHandlerTest, TheSixteenthRequestIsDropped) {
    // One visual more than there are slots; the last one must be refused without displacing an
    // earlier one.
    std::vector<RecordingVisual> visuals(kAnimationSlotCount + 1);
    for (RecordingVisual& visual : visuals) {
        handler.PlayObject(&visual, &placement, 1.0f);
    }
    Draw();
    EXPECT_EQ(handler.GetBusyCount(), kAnimationSlotCount);
    EXPECT_EQ(visuals[kAnimationSlotCount - 1].phases.size(), 1u);
    EXPECT_TRUE(visuals.back().phases.empty());
}

TEST_F(AnimationHandlerTest, ANonPositiveDurationStaysAtPhaseZeroUntilAScopeChanges) {
    for (uint32_t message : {ScopeActivatedMessage, ScopeDeactivatedMessage}) {
        RecordingVisual zero;
        RecordingVisual negative;
        handler.PlayObject(&zero, &placement, 0.0f);
        handler.PlayObject(&negative, &placement, -1.0f);
        // Long enough to finish any of the positive durations used above.
        Update(100.0f);
        Draw();
        EXPECT_EQ(zero.phases, (std::vector<float>{0.0f}));
        EXPECT_EQ(negative.phases, (std::vector<float>{0.0f}));
        // A released segment takes its visuals with it: nothing of it is drawn again.
        handler.Receive(nullptr, message, 4, 0);
        Draw();
        EXPECT_EQ(zero.phases.size(), 1u);
        EXPECT_EQ(handler.GetBusyCount(), 0u);
    }
}

} // namespace
