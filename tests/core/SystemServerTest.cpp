/*
 * Tests the client list of CSystemServer and its broadcasts, including clients that join or leave
 * while one is running. ServerWithClients registers recording clients that write their names to a
 * shared log, so the log tells who was called and in what order, and Slots tells where the clients
 * stand. Unregistering moves the last client into the free slot, and the later tests check that
 * this move makes a running broadcast skip nobody.
 */
#include "tests/core/RecordingClient.h"

#include "core/app/SystemServer.h"
#include "core/component/Ids.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

// A system server with clients "a", "b", "c"... registered in that order.
struct ServerWithClients {
    // The names have to be single letters in order from "a", because Client and Slots convert
    // between letter and position.
    explicit ServerWithClients(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            clients.push_back(std::make_unique<RecordingClient>(log, name));
            server.Register(clients.back().get(), -10000);
        }
    }

    // The letter gives the index: "c" is 'c' - 'a' = 2.
    RecordingClient* Client(const std::string& name) {
        return clients[static_cast<size_t>(name[0] - 'a')].get();
    }

    // The names of the clients in the server's slots, slot by slot.
    std::vector<std::string> Slots() const {
        // A registered client that is not one of the lettered ones gets no entry, so the result
        // can be shorter than the server's list.
        std::vector<std::string> names;
        for (size_t slot = 0; slot < server.GetClientCount(); ++slot) {
            for (size_t i = 0; i < clients.size(); ++i) {
                if (clients[i].get() == server.GetClient(slot)) {
                    names.emplace_back(1, static_cast<char>('a' + i));
                }
            }
        }
        return names;
    }

    // The order of the members matters: at destruction the server goes first, while its clients
    // still exist, and the log goes last, after the clients that write to it.
    std::vector<std::string> log;
    std::vector<std::unique_ptr<RecordingClient>> clients;
    CSystemServer server;
};

TEST(SystemServer, AnswersTheServerInterfaces) {
    CSystemServer server;
    for (uint32_t id : {IRVComponentServerId, IRVClientId, IRVUnknownId}) {
        EXPECT_EQ(server.QueryInterface(id, nullptr), 1);
    }
    // Starts as a non-null pointer, so the null found afterwards must have been written by the
    // refused query.
    void* out = &out;
    EXPECT_EQ(server.QueryInterface(IRVTimerId, &out), 0);
    EXPECT_EQ(out, nullptr);
}

TEST(SystemServer, BroadcastsInRegistrationOrderIgnoringPriority) {
    ServerWithClients s({"a", "b"});
    RecordingClient first(s.log, "first");
    // Its priority is below the -10000 of the others, yet it is called last, so only the order of
    // registration counts.
    s.server.Register(&first, -99999);
    EXPECT_EQ(s.server.Receive(nullptr, FrameTickMessage, 0, 0), 0u);
    EXPECT_THAT(s.log, ElementsAre("a", "b", "first"));
}

TEST(SystemServer, OnlyFrameMessagesWithoutSenderAreBroadcast) {
    ServerWithClients s({"a"});
    s.server.Receive(s.Client("a"), UpdateMessage, 0, 0);
    s.server.Broadcast(nullptr, SystemStartMessage, 0, 0);
    EXPECT_TRUE(s.log.empty());
    // The same client and message that Receive ignored do go out here: the check for a sender
    // belongs to Receive, the check for a frame message to Broadcast.
    s.server.Broadcast(s.Client("a"), UpdateMessage, 0, 0);
    EXPECT_THAT(s.log, ElementsAre("a"));
}

TEST(SystemServer, UnregisterMovesTheLastClientIntoTheSlot) {
    ServerWithClients s({"a", "b", "c"});
    EXPECT_EQ(s.server.Unregister(s.Client("a")), 1);
    // "c" was last and takes slot 0, so the order of registration is not kept after a removal.
    EXPECT_THAT(s.Slots(), ElementsAre("c", "b"));
    EXPECT_EQ(s.server.Unregister(s.Client("a")), 0);
    EXPECT_EQ(s.server.Unregister(nullptr), 0);
}

TEST(SystemServer, GrowsPastThirtyFiveClients) {
    std::vector<std::string> log;
    std::vector<std::unique_ptr<RecordingClient>> clients;
    CSystemServer server;
    for (int i = 0; i < 40; ++i) {
        clients.push_back(std::make_unique<RecordingClient>(log, std::to_string(i)));
        server.Register(clients.back().get(), 0);
    }
    server.Receive(nullptr, UpdateMessage, 0, 0);
    // One entry per client shows that growing the list neither lost nor doubled any.
    EXPECT_EQ(log.size(), 40u);
    EXPECT_EQ(log.back(), "39");
}

// Clients that leave while a broadcast runs: nobody still registered is skipped, nobody who left is called,
// and afterwards the slots are as if each had left at once.
TEST(SystemServer, ClientsLeavingDuringABroadcast) {
    struct Case {
        const char* what;
        std::string at;
        std::vector<std::string> leaving;
        std::vector<std::string> called;
        std::vector<std::string> slots;
    };
    // The first row shows the danger: if "c" moved into slot 0 as soon as "a" left, the broadcast
    // would go on with slot 1, call "b" and end without ever reaching "c".
    const Case cases[] = {
        {"the first client leaves itself", "a", {"a"}, {"a", "b", "c"}, {"c", "b"}},
        {"a client removes a later one", "a", {"b"}, {"a", "c"}, {"a", "c"}},
        {"a client removes an earlier one", "c", {"a"}, {"a", "b", "c"}, {"c", "b"}},
        {"a client removes itself and the next", "b", {"b", "c"}, {"a", "b"}, {"a"}},
        {"a client leaves twice", "b", {"b", "b"}, {"a", "b", "c"}, {"a", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServerWithClients s({"a", "b", "c"});
        std::vector<int32_t> answers;
        s.Client(c.at)->onReceive = [&](uint32_t) {
            for (const std::string& name : c.leaving) {
                answers.push_back(s.server.Unregister(s.Client(name)));
            }
        };
        s.server.Receive(nullptr, UpdateMessage, 0, 0);
        EXPECT_EQ(s.log, c.called);
        EXPECT_EQ(s.Slots(), c.slots);
        EXPECT_EQ(answers.front(), 1);
        // Leaving twice has to answer 1 and then 0, even though the broadcast is still running at
        // the second call.
        if (c.leaving.size() == 2 && c.leaving[0] == c.leaving[1]) {
            EXPECT_EQ(answers.back(), 0);
        }
    }
}

TEST(SystemServer, ClientRegisteredDuringABroadcastIsCalledInIt) {
    ServerWithClients s({"a", "b"});
    RecordingClient newcomer(s.log, "new");
    s.Client("a")->onReceive = [&](uint32_t) {
        // One client leaves and another joins within the same call, so the free slot and the new
        // entry have to be kept apart until the broadcast is over.
        s.server.Unregister(s.Client("a"));
        s.server.Register(&newcomer, 0);
    };
    s.server.Receive(nullptr, UpdateMessage, 0, 0);
    EXPECT_THAT(s.log, ElementsAre("a", "b", "new"));
    s.log.clear();
    s.server.Receive(nullptr, UpdateMessage, 0, 0);
    // As the last client, the newcomer has taken the slot of "a" after the first broadcast and is
    // now called before "b".
    EXPECT_THAT(s.log, ElementsAre("new", "b"));
}

TEST(SystemServer, LeavingInsideANestedBroadcast) {
    ServerWithClients s({"a", "b", "c"});
    s.Client("a")->onReceive = [&](uint32_t message) {
        if (message == UpdateMessage) {
            s.server.Broadcast(nullptr, DrawMessage, 0, 0);
        }
    };
    s.Client("b")->onReceive = [&](uint32_t message) {
        if (message == DrawMessage) {
            s.server.Unregister(s.Client("b"));
        }
    };
    s.server.Receive(nullptr, UpdateMessage, 0, 0);
    // In order: "a" gets the update and sends the draw, which reaches "a", "b" and "c"; "b" leaves
    // during it, so the rest of the update reaches only "c".
    EXPECT_THAT(s.log, ElementsAre("a", "a", "b", "c", "c"));
    EXPECT_THAT(s.Slots(), ElementsAre("a", "c"));
}

} // namespace
