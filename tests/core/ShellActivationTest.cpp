/*
 * Tests how the engine answers window activation events. Losing activation stops the game clock,
 * sets it to zero and scales volume group 0 to 0; regaining it undoes this only if the clock was
 * running when the window was deactivated. Events are injected into the window and take effect in
 * the next engine.Run, which takes a number of frames and the milliseconds per frame.
 */
#include "tests/core/ShellFixture.h"

namespace {

using Scales = std::vector<std::pair<int16_t, float>>;

size_t CountOf(const ShellLog& log, const std::string& entry) {
    return static_cast<size_t>(std::count(log.begin(), log.end(), entry));
}

TEST_F(ShellTest, FirstActivationOnlyClearsTheInactiveState) {
    AddSoundManager();
    StartEngine();
    IRVTimer* clock = GameClock();
    ASSERT_NE(clock, nullptr);
    // Stopped by hand, so that a first activation which wrongly started the clock would show.
    clock->Stop();

    engine.Window().Inject({platform::WindowEventType::Activated});
    engine.Run(1);

    EXPECT_FALSE(clock->IsRunning());
    EXPECT_TRUE(scales.empty());
    EXPECT_FALSE(engine.App().IsInactive());
}

TEST_F(ShellTest, DeactivationPausesTheGameUntilReactivation) {
    AddProbe("game", 6);
    AddSoundManager();
    StartEngine();
    IRVTimer* clock = GameClock();
    ASSERT_NE(clock, nullptr);
    engine.Window().Inject({platform::WindowEventType::Activated});
    engine.Run(20, 50);
    ASSERT_GT(clock->GetTicks(), 0u);

    engine.Window().Inject({platform::WindowEventType::Deactivated});
    const size_t framesBefore = CountOf(log, "game tick");
    engine.Run(5, 50);

    EXPECT_FALSE(clock->IsRunning());
    EXPECT_EQ(clock->GetTicks(), 0u);
    EXPECT_EQ(scales, (Scales{{0, 0.0f}}));
    EXPECT_TRUE(engine.App().IsInactive());
    // Five frames were asked for, but the clients receive no tick while the application is
    // inactive.
    EXPECT_EQ(CountOf(log, "game tick"), framesBefore);

    engine.Window().Inject({platform::WindowEventType::Activated});
    engine.Run(1);
    EXPECT_TRUE(clock->IsRunning());
    EXPECT_EQ(scales, (Scales{{0, 0.0f}, {0, 1.0f}}));
    EXPECT_EQ(CountOf(log, "game tick"), framesBefore + 1);

    // Game time counts again from zero: 1000 ms give 300 ticks.
    engine.Run(20, 50);
    // 20 frames of 50 ms make 1000 ms. The exact 300 also shows that no ticks from before the
    // pause are left.
    EXPECT_EQ(clock->GetTicks(), 300u);
}

TEST_F(ShellTest, ReactivationLeavesAGamePausedBeforeTheDeactivationPaused) {
    AddSoundManager();
    StartEngine();
    IRVTimer* clock = GameClock();
    ASSERT_NE(clock, nullptr);
    engine.Window().Inject({platform::WindowEventType::Activated});
    engine.Run(1);
    // Someone else (a menu) has paused the game.
    clock->Stop();

    engine.Window().Inject({platform::WindowEventType::Deactivated});
    engine.Run(1);
    // A second deactivation arrives while the first is still in force. It must not make the engine
    // forget that the clock had been stopped before either of them.
    engine.Window().Inject({platform::WindowEventType::Deactivated});
    engine.Run(1);
    engine.Window().Inject({platform::WindowEventType::Activated});
    engine.Run(1);
    EXPECT_FALSE(clock->IsRunning());
    // Both zeros come from the deactivations. The reactivation adds no 1.0, because the volume is
    // given back only together with the clock.
    EXPECT_EQ(scales, (Scales{{0, 0.0f}, {0, 0.0f}}));
    EXPECT_FALSE(engine.App().IsInactive());

    // A later pause of a running game is given back as before.
    clock->Start();
    engine.Window().Inject({platform::WindowEventType::Deactivated});
    engine.Run(1);
    engine.Window().Inject({platform::WindowEventType::Activated});
    engine.Run(1);
    EXPECT_TRUE(clock->IsRunning());
    EXPECT_EQ(scales.back(), (std::pair<int16_t, float>{0, 1.0f}));
}

TEST_F(ShellTest, DeactivationBeforeTheFirstActivationIsUndoneByTheNextActivation) {
    AddProbe("game", 6);
    // No sound manager is added here, so pausing and resuming also have to work without one.
    StartEngine();
    IRVTimer* clock = GameClock();
    ASSERT_NE(clock, nullptr);

    engine.Window().Inject({platform::WindowEventType::Deactivated});
    engine.Run(3);
    EXPECT_FALSE(clock->IsRunning());
    EXPECT_EQ(CountOf(log, "game tick"), 0u);

    engine.Window().Inject({platform::WindowEventType::Activated});
    engine.Run(1);
    // Unlike the first activation in the test at the top, this one starts the clock, because the
    // deactivation before it had stopped a running game.
    EXPECT_TRUE(clock->IsRunning());
    EXPECT_EQ(CountOf(log, "game tick"), 1u);
}

} // namespace
