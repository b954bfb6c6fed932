/*
 * Drives clocks from a hand-set millisecond clock and checks the ticks they count, 300 to the
 * second. The fixture enters a system server in the component table, so a clock built afterwards
 * registers there and gets the frame broadcast, and a factory in the root registry, so clocks can
 * be fetched by id. A test moves the millisecond clock first and then sends a frame tick, which
 * turns the elapsed time into ticks or leaves it pending. Early tests cover this arithmetic, later
 * ones registration, ownership and deletion.
 */
#include "tests/core/FreshEngine.h"

#include "core/app/SystemServer.h"
#include "core/component/Ids.h"
#include "core/timer/CoreFactory.h"
#include "core/timer/DefaultTimer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// An engine with a system server in the table and the core factory in the root registry, as the program
// entry sets them up.
class TimerTest : public FreshEngine {
protected:
    TimerTest() {
        RegisterComponent(SystemServerId, &server, 0);
        CComponentRegistry::Instance().AddFactory(factory.get());
    }

    // Moves the millisecond clock on and runs one frame tick through the system server.
    void Frame(uint32_t milliseconds) {
        // The clock must move before the broadcast, because a timer measures elapsed time when the
        // tick reaches it. The null sender matters too: a timer ignores frame ticks that carry
        // one.
        clock.Advance(milliseconds);
        server.Receive(nullptr, FrameTickMessage, 0, 0);
    }

    // Looks the id up through the registry on each call. Shared ids give the same object again,
    // but PrivateTimerId gives a new clock that the caller must delete.
    static IRVTimer* Clock(uint32_t id) { return GetInterfaceAs<IRVTimer>(id, IRVTimerId); }

    CSystemServer server;
    // Declared after the server so that it is destroyed first: its shared clocks leave the server
    // as they go, which needs the server alive.
    std::unique_ptr<CCoreFactory> factory = std::make_unique<CCoreFactory>();
};

TEST_F(TimerTest, FramesTenMillisecondsApartCommitEveryOther) {
    CDefaultTimer timer;
    timer.Start();
    // Ten milliseconds are too few to commit, so they stay pending; the next ten make 20 ms, or 20
    // * 0.3 = 6 ticks.
    Frame(10);
    EXPECT_EQ(timer.GetTicks(), 0u);
    EXPECT_EQ(timer.GetDeltaTicks(), 0u);
    Frame(10);
    EXPECT_EQ(timer.GetTicks(), 6u);
    EXPECT_EQ(timer.GetDeltaTicks(), 6u);
    // The tick length is a float widened to double, so the expected value is built the same way; 6
    // / 300.0 would differ slightly.
    EXPECT_DOUBLE_EQ(timer.GetDeltaSeconds(), 6 * static_cast<double>(0.0033333334f));
    Frame(10);
    EXPECT_EQ(timer.GetTicks(), 6u);
    // The delta belongs to the latest frame, not the latest commit, so a pending frame sets it
    // back to zero.
    EXPECT_EQ(timer.GetDeltaTicks(), 0u);
}

// One frame after a start, for a millisecond clock that moves from `from` to `to`.
TEST_F(TimerTest, OneFrameAddsBetweenZeroAndOneHundredMilliseconds) {
    struct Case {
        const char* what;
        uint32_t from;
        uint32_t to;
        uint32_t ticks;
    };
    // Ticks are whole: 17 ms is 5.1 and gives 5. The wrap from 0xFFFFFFF0 to 0x10 is 32 ms, or
    // 9.6, and gives 9. A difference of 2^31 or more counts as a step backwards and adds nothing.
    const Case cases[] = {
        {"a short frame stays pending", 5000, 5016, 0},
        {"seventeen milliseconds commit", 5000, 5017, 5},
        {"a 500 ms stall adds 100 ms", 5000, 5500, 30},
        {"the clock wraps past 2^32", 0xFFFFFFF0u, 0x00000010u, 9},
        {"the clock goes backwards", 5000, 4000, 0},
        {"the clock jumps by 2^31", 5000, 5001 + 0x7FFFFFFFu, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDefaultTimer timer;
        clock.Set(c.from);
        timer.Start();
        clock.Set(c.to);
        timer.Receive(nullptr, FrameTickMessage, 0, 0);
        EXPECT_EQ(timer.GetTicks(), c.ticks);
    }
}

TEST_F(TimerTest, AMillisecondClockGoingBackwardsLosesNoPendingTime) {
    CDefaultTimer timer;
    timer.Start();
    Frame(10);
    // The step back adds no time but becomes the new reference, and the 10 ms already pending
    // survive. The next 10 ms therefore complete 20 ms and give 6 ticks.
    clock.Set(clock.Milliseconds() - 50);
    server.Receive(nullptr, FrameTickMessage, 0, 0);
    Frame(10);
    EXPECT_EQ(timer.GetTicks(), 6u);
}

TEST_F(TimerTest, WholeMultiplesOfTenMillisecondsGiveExactlyThreeTicksEach) {
    CDefaultTimer timer;
    timer.Start();
    for (uint32_t frame = 1; frame <= 20000; ++frame) {
        Frame(100);
        // Checked after every frame, since a rounding error in the tick length could build up over
        // 600000 ticks and first show as a single missing one.
        ASSERT_EQ(timer.GetTicks(), frame * 30) << "after " << frame * 100 << " ms";
    }
}

TEST_F(TimerTest, OneSecondIsThreeHundredTicks) {
    CDefaultTimer timer;
    timer.Start();
    for (int frame = 0; frame < 10; ++frame) {
        Frame(100);
    }
    EXPECT_EQ(timer.GetTicks(), 300u);
    EXPECT_NEAR(timer.GetSeconds(), 1.0, 1e-6);
}

TEST_F(TimerTest, AdvancesOnlyOnSenderlessFrameTicksWhileRunning) {
    CDefaultTimer timer;
    Frame(50);
    EXPECT_EQ(timer.GetTicks(), 0u);
    timer.Start();
    clock.Advance(50);
    // Neither message may use up the elapsed time: the valid tick that follows still finds all 50
    // ms and gives 15 ticks.
    timer.Receive(&server, FrameTickMessage, 0, 0);
    timer.Receive(nullptr, UpdateMessage, 0, 0);
    EXPECT_EQ(timer.GetTicks(), 0u);
    timer.Receive(nullptr, FrameTickMessage, 0, 0);
    EXPECT_EQ(timer.GetTicks(), 15u);
}

TEST_F(TimerTest, StopResetsAndStartCountsAgainFromNow) {
    CDefaultTimer timer;
    timer.Start();
    Frame(100);
    timer.Stop();
    EXPECT_EQ(timer.GetTicks(), 0u);
    EXPECT_EQ(timer.GetDeltaTicks(), 0u);
    EXPECT_EQ(timer.IsRunning(), 0u);
    Frame(100);
    EXPECT_EQ(timer.GetTicks(), 0u);

    // Time that passes while stopped is not counted. Had it been, the next frame would reach the
    // 100 ms limit and give 30 ticks instead of 6.
    clock.Advance(5000);
    timer.Start();
    EXPECT_EQ(timer.IsRunning(), 1u);
    Frame(20);
    EXPECT_EQ(timer.GetTicks(), 6u);

    // Starting a running clock changes nothing; Reset keeps it running.
    clock.Advance(10);
    // If this call took a new reference time, the 10 ms before it would be lost and the count
    // would stay at 6 instead of reaching 12.
    timer.Start();
    Frame(10);
    EXPECT_EQ(timer.GetTicks(), 12u);
    timer.Reset();
    EXPECT_EQ(timer.GetTicks(), 0u);
    EXPECT_EQ(timer.IsRunning(), 1u);
}

TEST_F(TimerTest, InterfacesAndReservedSlot) {
    CDefaultTimer timer;
    for (uint32_t id : {IRVTimerId, IRVClientId, IRVUnknownId}) {
        EXPECT_EQ(timer.QueryInterface(id, nullptr), 1);
    }
    EXPECT_EQ(timer.QueryInterface(IRVComponentServerId, nullptr), 0);
    uint32_t reserved = 123;
    EXPECT_EQ(timer.GetReserved(7, &reserved), 0u);
    EXPECT_EQ(reserved, 0u);
    EXPECT_EQ(timer.GetReserved(7, nullptr), 0u);
    // The rate has no effect on counting: 20 ms still give 6 ticks.
    timer.SetRate(2.0f);
    timer.Start();
    Frame(20);
    EXPECT_EQ(timer.GetTicks(), 6u);
}

TEST_F(TimerTest, ClocksRegisterWhenBuiltAndLeaveWhenDeleted) {
    const size_t before = server.GetClientCount();
    auto timer = std::make_unique<CDefaultTimer>();
    EXPECT_EQ(server.GetClientCount(), before + 1);
    // A new clock goes to the end of the client list, so its index equals the earlier count.
    EXPECT_EQ(server.GetClient(before), timer.get());
    timer.reset();
    EXPECT_EQ(server.GetClientCount(), before);
}

TEST_F(TimerTest, SharedClocksAreMadeOnceAndStarted) {
    for (uint32_t id : {GameTimerId, MenuTimerId, SceneTimerId}) {
        SCOPED_TRACE(id);
        IRVTimer* first = Clock(id);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(Clock(id), first);
        EXPECT_EQ(first->IsRunning(), 1u);
    }
    EXPECT_NE(Clock(GameTimerId), Clock(MenuTimerId));
    EXPECT_NE(Clock(MenuTimerId), Clock(SceneTimerId));
    EXPECT_EQ(server.GetClientCount(), 3u);

    Frame(100);
    EXPECT_EQ(Clock(GameTimerId)->GetTicks(), 30u);
    EXPECT_EQ(Clock(SceneTimerId)->GetTicks(), 30u);
}

TEST_F(TimerTest, PrivateClocksAreNewStoppedAndTheCallers) {
    std::unique_ptr<IRVTimer> first(Clock(PrivateTimerId));
    std::unique_ptr<IRVTimer> second(Clock(PrivateTimerId));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->IsRunning(), 0u);
    EXPECT_EQ(server.GetClientCount(), 2u);
    first.reset();
    second.reset();
    EXPECT_EQ(server.GetClientCount(), 0u);
}

TEST_F(TimerTest, FactoryRefusesOtherIdsAndOuterObjects) {
    EXPECT_EQ(factory->Create(GameTimerId, 1), nullptr);
    EXPECT_EQ(factory->Create(PrivateTimerId, 1), nullptr);
    EXPECT_EQ(factory->Create(0x1040004, 0), nullptr);
    EXPECT_EQ(Clock(0x1040004), nullptr);
    EXPECT_EQ(server.GetClientCount(), 0u);
}

TEST_F(TimerTest, ANewFactoryMeansNewSharedClocks) {
    IRVTimer* game = Clock(GameTimerId);
    Frame(100);
    EXPECT_EQ(game->GetTicks(), 30u);
    // The registry must let go of the factory before the assignment destroys it. The old shared
    // clock dies with it, so `game` is not used past this point.
    CComponentRegistry::Instance().RemoveFactory(factory.get());
    factory = std::make_unique<CCoreFactory>();
    CComponentRegistry::Instance().AddFactory(factory.get());
    EXPECT_EQ(server.GetClientCount(), 0u);
    EXPECT_EQ(Clock(GameTimerId)->GetTicks(), 0u);
}

TEST_F(TimerTest, APrivateClockDeletedDuringTheFrameTickIsNotCalledAgain) {
    // An owner that goes during the broadcast takes its clock with it.
    struct Owner : CAbsClient {
        IRVTimer* clock = nullptr;
        uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override {
            delete clock;
            clock = nullptr;
            return 0;
        }
    } owner;
    // The owner registers before its clock, so the broadcast reaches it first and deletes a client
    // whose turn is still to come. The later clock must still get its tick.
    server.Register(&owner, 0);
    owner.clock = Clock(PrivateTimerId);
    owner.clock->Start();
    IRVTimer* later = Clock(PrivateTimerId);
    later->Start();
    Frame(20);
    EXPECT_EQ(owner.clock, nullptr);
    EXPECT_EQ(later->GetTicks(), 6u);
    server.Unregister(&owner);
    delete later;
    EXPECT_EQ(server.GetClientCount(), 0u);
}

} // namespace
