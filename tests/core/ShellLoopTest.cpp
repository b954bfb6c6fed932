/*
 * Tests the engine's main loop: the order in which clients get the four frame messages, and how
 * posted events and quits fall between frames. Expected logs are put together with FrameOf and
 * Join and compared with what the probes wrote. Run returns no value while the engine goes on, and
 * the exit code once a quit was handled.
 */
#include "tests/core/ShellFixture.h"

#include "core/app/SystemServer.h"
#include "core/app/TrackReplay.h"

namespace {

// The messages form the outer loop, so all clients get one message before any gets the next:
// graphics and actors give "graphics tick", "actors tick", "graphics update" and so on.
ShellLog FrameOf(std::initializer_list<std::string> clients) {
    ShellLog frame;
    for (const char* message : {"tick", "update", "draw", "render"}) {
        for (const std::string& client : clients) {
            frame.push_back(client + " " + message);
        }
    }
    return frame;
}

ShellLog Join(std::initializer_list<ShellLog> parts) {
    ShellLog all;
    for (const ShellLog& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

TEST_F(ShellTest, FramesReachTheClientsInRegistrationOrder) {
    ShellProbe* actors = AddProbe("actors", 6);
    // Added second, but its lower priority number starts it first, and a probe registers with the
    // server when it starts.
    ShellProbe* graphics = AddProbe("graphics", 1);
    StartEngine();
    log.clear();

    EXPECT_EQ(engine.Run(2), std::nullopt);

    EXPECT_EQ(log, Join({FrameOf({"graphics", "actors"}), FrameOf({"graphics", "actors"})}));
    auto* server = dynamic_cast<CSystemServer*>(
        GetInterfaceAs<IRVComponentServer>(SystemServerId, IRVComponentServerId));
    ASSERT_NE(server, nullptr);
    // The resource manager registers when it is made; the others as they start, in priority order.
    ASSERT_EQ(server->GetClientCount(), 4u);
    EXPECT_EQ(server->GetClient(0), GetInterface(ResourceManagerId, IRVClientId));
    EXPECT_EQ(server->GetClient(1), graphics);
    EXPECT_EQ(server->GetClient(2), GetInterface(DeviceControlId, IRVClientId));
    EXPECT_EQ(server->GetClient(3), actors);
}

TEST_F(ShellTest, PendingEventsAreHandledBeforeTheNextFrame) {
    ShellProbe* probe = AddProbe("game", 6);
    SetTrackReplay([&] { log.push_back("replay"); });
    StartEngine();
    // Posts an event in the last step of a frame. It has to wait for that frame to end and is
    // handled before the next one begins.
    probe->onReceive = [&](uint32_t message) {
        if (message == RenderMessage) {
            PostTrackEnded();
        }
    };
    log.clear();
    PostTrackEnded();
    engine.Window().PostAppEvent(99);
    PostTrackEnded();

    EXPECT_EQ(engine.Run(2), std::nullopt);

    // The two events posted up front are replayed before the first frame, and event 99 is passed
    // over. The event from the second frame's render stays pending, as Run ends there.
    EXPECT_EQ(log, Join({{"replay", "replay"}, FrameOf({"game"}), {"replay"}, FrameOf({"game"})}));
}

TEST_F(ShellTest, QuitInTheMiddleOfABatchEndsWithoutAnotherFrame) {
    AddProbe("game", 6);
    SetTrackReplay([&] { log.push_back("replay"); });
    StartEngine();
    log.clear();
    PostTrackEnded();
    engine.Window().PostQuit(3);
    PostTrackEnded();

    EXPECT_EQ(engine.Run(1), 3);
    // The engine stays ended: a later Run gives the same code and adds nothing to the log.
    EXPECT_EQ(engine.Run(4), 3);

    // The event before the quit is still handled, the one behind it is dropped, and the probe is
    // deleted without having seen a frame.
    EXPECT_EQ(log, (ShellLog{"replay", "delete game"}));
}

TEST_F(ShellTest, ClosedWindowQuitsWithZeroAndReplaysNoTrack) {
    AddProbe("game", 6);
    SetTrackReplay([&] { log.push_back("replay"); });
    StartEngine();
    log.clear();
    engine.Window().CloseByUser();
    PostTrackEnded();

    EXPECT_EQ(engine.Run(1), 0);

    EXPECT_EQ(log, (ShellLog{"delete game"}));
}

TEST_F(ShellTest, TrackEndWithoutAPlayerChangesNothing) {
    AddProbe("game", 6);
    StartEngine();
    log.clear();
    PostTrackEnded();

    EXPECT_EQ(engine.Run(1), std::nullopt);

    EXPECT_EQ(log, FrameOf({"game"}));
}

} // namespace
