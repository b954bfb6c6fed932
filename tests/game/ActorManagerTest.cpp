/*
 * Probe clients registered with the actor manager log the messages they receive, and the tests
 * compare whole logs to fix who gets which message and in what order. SetUp starts the engine and
 * makes a scene active, because clients are not stepped without one. The tests then move the track
 * time, send scene messages or kill ids, and run frames. A client's window, its segment, its flags
 * and the killed ids together decide what it receives; checkpoints save and return client states
 * through the same message function.
 */
#include "tests/game/GameFixture.h"

#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A client that logs the manager's messages as "<name> <message>" and answers the checkpoint messages with
// its id and state.
class ProbeClient : public CAbsClient {
public:
    ProbeClient(Log& log, std::string name, int32_t start = 0, int32_t end = 1000, uint32_t id = 0)
        : log_(log), name_(std::move(name)) {
        info.SetWindow(start, end);
        info.id = id;
    }

    uintptr_t Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t p2) override {
        switch (message) {
        case ActorWakeMessage:
            Write("wake");
            break;
        case ActorActivateMessage:
            Write("activate");
            break;
        case ActorDeactivateMessage:
            Write("deactivate");
            break;
        case ActorUpdateMessage:
            Write("update");
            break;
        case ActorPostUpdateMessage:
            Write("post");
            break;
        case ActorDrawMessage:
            Write("draw");
            break;
        case ActorQueryIdMessage:
            // A zero id answers 0 and keeps the client out of checkpoints. Otherwise the id goes
            // into the four bytes at p1. This case and the save case return early, so they never
            // reach onMessage.
            if (!checkpointId) {
                return 0;
            }
            std::memcpy(reinterpret_cast<void*>(p1), &checkpointId, 4);
            return 1;
        case SaveStateMessage:
            Write("save " + std::to_string(p2));
            std::memcpy(reinterpret_cast<void*>(p1), state.data(), state.size());
            // The return value is the number of bytes written; an empty state returns 0 and later
            // comes back as "restore none".
            return state.size();
        case RestoreStateMessage:
            // A null p1 means that nothing was stored for this client. Otherwise four bytes are
            // read, so a test's non-empty state needs at least four.
            if (p1) {
                restored.assign(reinterpret_cast<const char*>(p1), 4);
                Write("restore " + restored);
            } else {
                Write("restore none");
            }
            break;
        default:
            break;
        }
        // The hook runs after the message is logged, so messages it causes appear later in the log
        // than the one that caused them.
        if (onMessage) {
            onMessage(message);
        }
        return 0;
    }

    CActorManagerClientInfo info;
    uint32_t checkpointId = 0;
    std::string state;
    std::string restored;
    std::function<void(uint32_t)> onMessage;

private:
    void Write(const std::string& what) { log_.push_back(name_ + " " + what); }

    Log& log_;
    std::string name_;
};

class ActorManagerTest : public GameFixture {
protected:
    void SetUp() override {
        StartEngine();
        actors = Actors();
        ASSERT_NE(actors, nullptr);
        SendScene(actors, SceneActiveMessage);
    }

    ProbeClient& Add(const std::string& name, int32_t start = 0, int32_t end = 1000, uint32_t id = 0) {
        // Holding clients by pointer keeps their addresses fixed while the vector grows, so the
        // references returned here, and the pointers given to the manager, stay valid until a
        // client is erased.
        clients.push_back(std::make_unique<ProbeClient>(log, name, start, end, id));
        return *clients.back();
    }

    // The manager gets the address of the client's own info, so a test can change the window after
    // registration and see the effect.
    int32_t Register(ProbeClient& client) { return actors->Register(&client, &client.info); }

    // One frame's update and draw, with the log of that frame alone.
    Log Frame() {
        log.clear();
        Frames(1);
        return log;
    }

    CActorManager* actors = nullptr;
    Log log;
    // Declared after log so that it is destroyed first, as the clients hold a reference to log.
    std::vector<std::unique_ptr<ProbeClient>> clients;
};

TEST_F(ActorManagerTest, WindowsAreInclusiveAtBothEndsInTruncatedThousandths) {
    struct Case {
        float trackTime;
        bool active;
    };
    // The default window is 0 to 1000. A time of 1.0009 becomes 1000.9, is cut to 1000 and is
    // still inside; 1.001 gives 1001 and is outside, as is -0.001, which gives -1.
    const Case cases[] = {{0.0f, true},    {0.3f, true},    {1.0f, true},
                          {1.0009f, true}, {1.001f, false}, {-0.001f, false}};
    for (const Case& c : cases) {
        log.clear();
        clients.clear();
        actors->SetTrackTime(c.trackTime);
        ProbeClient& client = Add("a");
        Register(client);
        // The time is set before registration, so a client inside its window is logged at once,
        // before any frame.
        EXPECT_EQ(!log.empty(), c.active) << c.trackTime;
        EXPECT_EQ(Frame(), c.active ? Log({"a update", "a post", "a draw"}) : Log{}) << c.trackTime;
        actors->Unregister(&client);
    }
}

TEST_F(ActorManagerTest, TrackTimesOutsideTheIntegerRangeSaturate) {
    struct Case {
        float trackTime;
        int32_t thousandths;
    };
    // Converting such values directly to an integer is undefined in C++, so the limits have to be
    // applied first; NaN becomes 0. As a float, -2147483.648 is stored as -2147483.75, and a
    // thousand times that lands at or just past the lower limit.
    const Case cases[] = {{std::numeric_limits<float>::quiet_NaN(), 0},
                          {std::numeric_limits<float>::infinity(), INT32_MAX},
                          {-std::numeric_limits<float>::infinity(), INT32_MIN},
                          {3e9f, INT32_MAX},
                          {-2147483.648f, -2147483648}};
    for (const Case& c : cases) {
        actors->SetTrackTime(c.trackTime);
        EXPECT_EQ(actors->GetTrackThousandths(), c.thousandths) << c.trackTime;
    }
}

TEST_F(ActorManagerTest, ClientsMoveBetweenWaitingActiveAndDeactivatedAsTheTrackTimeMoves) {
    ProbeClient& client = Add("a", 300, 500);
    // With this flag alone the client gets updates but no post-update or draw messages, which
    // keeps the expected logs short.
    client.info.flags = kClientWantsUpdate;
    struct Step {
        float trackTime;
        Log expected;
    };
    // The wake message comes once, before the first activation; returning at 0.4 brings only an
    // activation. The activation and the first update fall in the same frame, and 0.5, the end of
    // the window, is still inside.
    const Step steps[] = {
        {0.2f, {}},           {0.3f, {"a wake", "a activate", "a update"}},
        {0.5f, {"a update"}}, {0.501f, {"a deactivate"}},
        {0.6f, {}},           {0.4f, {"a activate", "a update"}},
    };
    EXPECT_EQ(Register(client), 1);
    for (const Step& step : steps) {
        actors->SetTrackTime(step.trackTime);
        EXPECT_EQ(Frame(), step.expected) << step.trackTime;
    }
}

TEST_F(ActorManagerTest, ClientsAreSteppedInPriorityOrderEqualPrioritiesInRegistrationOrder) {
    ProbeClient& late = Add("late");
    late.info.clientPriority = 5;
    ProbeClient& first = Add("first");
    // Lower numbers go first, so -3 precedes the two clients with 5, although it was registered
    // second.
    first.info.clientPriority = -3;
    ProbeClient& second = Add("second");
    second.info.clientPriority = 5;
    for (ProbeClient* client : {&late, &first, &second}) {
        client->info.flags = kClientWantsUpdate;
        Register(*client);
    }
    EXPECT_EQ(Frame(), (Log{"first update", "late update", "second update"}));
}

TEST_F(ActorManagerTest, ASegmentClientSleepsUntilItsSegmentActivates) {
    // The upper half of the id is the segment, 5 here. The client wakes and activates at once
    // because its window is open, but gets no frame messages until that segment is activated;
    // activating 6 changes nothing.
    ProbeClient& client = Add("s", 0, 1000, 0x00050001);
    Register(client);
    EXPECT_EQ(log, (Log{"s wake", "s activate"}));
    EXPECT_EQ(Frame(), Log{});
    SendScene(actors, ScopeActivatedMessage, 6);
    EXPECT_EQ(Frame(), Log{});
    SendScene(actors, ScopeActivatedMessage, 5);
    EXPECT_EQ(Frame(), (Log{"s update", "s post", "s draw"}));
    SendScene(actors, ScopeDeactivatedMessage, 5);
    EXPECT_EQ(Frame(), Log{});
}

TEST_F(ActorManagerTest, AKilledIdWakesOnceAndNeverActivates) {
    actors->Kill(0x00030002);
    EXPECT_EQ(actors->GetKilledCount(), 1u);
    ProbeClient& client = Add("k", 0, 1000, 0x00030002);
    // Registration is refused with 0, but the client still gets one wake message. It is on no
    // list, so the later Unregister also returns 0.
    EXPECT_EQ(Register(client), 0);
    EXPECT_EQ(log, (Log{"k wake"}));
    SendScene(actors, ScopeActivatedMessage, 3);
    EXPECT_EQ(Frame(), Log{});
    EXPECT_EQ(actors->Unregister(&client), 0);
}

TEST_F(ActorManagerTest, KillRetiresTheClientWithTheMessageOfItsList) {
    actors->SetTrackTime(0.5f);
    ProbeClient& active = Add("active", 0, 1000, 0x00030001);
    ProbeClient& waiting = Add("waiting", 600, 1000, 0x00030002);
    ProbeClient& deactivated = Add("deactivated", 0, 1000, 0x00030003);
    for (ProbeClient* client : {&active, &waiting, &deactivated}) {
        Register(*client);
    }
    // Narrowing the window to 100 while the time stands at 500 makes the next frame deactivate
    // this client, so each of the three clients is on a different list when it is killed.
    deactivated.info.SetWindow(0, 100);
    Frame();
    log.clear();
    actors->Kill(0x00030001);
    actors->Kill(0x00030002);
    actors->Kill(0x00030003);
    // The active client is told to deactivate, the waiting one gets its wake message, and the
    // deactivated one has had its message already and gets none.
    EXPECT_EQ(log, (Log{"active deactivate", "waiting wake"}));
    // 700 lies inside the waiting client's window, so an empty log shows that it really is gone.
    actors->SetTrackTime(0.7f);
    EXPECT_EQ(Frame(), Log{});
}

TEST_F(ActorManagerTest, AClientKilledDuringItsOwnActivationStaysKilled) {
    actors->SetTrackTime(0.0f);
    ProbeClient& client = Add("k", 100, 1000, 7);
    // The kill arrives while the manager is still activating the client. The activation must stop
    // there: the log has the wake but no activate, and the client is on no list afterwards.
    client.onMessage = [&](uint32_t message) {
        if (message == ActorWakeMessage) {
            actors->Kill(7);
        }
    };
    Register(client);
    actors->SetTrackTime(0.5f);
    EXPECT_EQ(Frame(), (Log{"k wake"}));
    EXPECT_EQ(Frame(), Log{});
    EXPECT_EQ(actors->Unregister(&client), 0);
}

TEST_F(ActorManagerTest, ClientsMayUnregisterThemselvesAndOthersDuringAWalk) {
    ProbeClient& a = Add("a");
    ProbeClient& b = Add("b");
    ProbeClient& c = Add("c");
    for (ProbeClient* client : {&a, &b, &c}) {
        client->info.flags = kClientWantsUpdate;
        Register(*client);
    }
    a.onMessage = [&](uint32_t message) {
        if (message == ActorUpdateMessage) {
            // The first client removes the one after it and then itself in the middle of the
            // update walk. The walk must get past both: b is deactivated without an update, and c
            // still gets its turn in that frame.
            actors->Unregister(&b);
            actors->Unregister(&a);
        }
    };
    EXPECT_EQ(Frame(), (Log{"a update", "b deactivate", "a deactivate", "c update"}));
    EXPECT_EQ(Frame(), (Log{"c update"}));
}

TEST_F(ActorManagerTest, UnregisterSendsTheMessageOfTheListItLeaves) {
    actors->SetTrackTime(0.5f);
    ProbeClient& waiting = Add("waiting", 600, 700);
    ProbeClient& active = Add("active");
    Register(waiting);
    Register(active);
    log.clear();
    EXPECT_EQ(actors->Unregister(&waiting), 1);
    EXPECT_EQ(actors->Unregister(&active), 1);
    // A second removal finds nothing, returns 0 and adds no message to the log.
    EXPECT_EQ(actors->Unregister(&active), 0);
    EXPECT_EQ(log, (Log{"waiting wake", "active deactivate"}));
}

TEST_F(ActorManagerTest, ADestroyedClientLeavesItsListWithoutAMessage) {
    Register(Add("gone"));
    ProbeClient& stays = Add("stays");
    Register(stays);
    // Destroying the client has to take it off the manager's list, or the next frame would call a
    // dead object. The reference stays remains valid, since erasing moves only the owning
    // pointers.
    clients.erase(clients.begin());
    EXPECT_EQ(Frame(), (Log{"stays update", "stays post", "stays draw"}));
}

TEST_F(ActorManagerTest, AStoppedGameClockStopsUpdatesButNotDrawing) {
    Register(Add("a"));
    GameClock()->Stop();
    // With the clock stopped both the update and the post-update are left out, while drawing goes
    // on.
    EXPECT_EQ(Frame(), (Log{"a draw"}));
    GameClock()->Start();
    Frames(1);
    EXPECT_EQ(Frame(), (Log{"a update", "a post", "a draw"}));
}

TEST_F(ActorManagerTest, NoClientIsSteppedWhileNoSceneIsActive) {
    Register(Add("a"));
    SendScene(actors, SceneReleasedMessage);
    // Releasing the scene stops drawing too, unlike stopping the clock.
    EXPECT_EQ(Frame(), Log{});
}

TEST_F(ActorManagerTest, ACheckpointStoresTheStatesAndHandsThemBack) {
    actors->SetTrackTime(0.5f);
    ProbeClient& waiting = Add("w", 600, 700);
    waiting.checkpointId = 11;
    waiting.state = "wwww";
    ProbeClient& active = Add("a");
    active.checkpointId = 12;
    active.state = "aaaa";
    ProbeClient& silent = Add("s");
    silent.checkpointId = 13;
    ProbeClient& outside = Add("o");
    ProbeClient& twin = Add("t");
    // This id is the same as that of a, to show which of two equal records a restore picks.
    twin.checkpointId = 12;
    twin.state = "tttt";
    for (ProbeClient* client : {&waiting, &active, &silent, &outside, &twin}) {
        Register(*client);
    }
    log.clear();
    SendScene(actors, ScopeCheckpointSaveMessage);
    // The waiting client is asked before the active ones, and the number it receives is 0 where
    // theirs is 1. The client without a checkpoint id is left out.
    EXPECT_EQ(log, (Log{"w save 0", "a save 1", "s save 1", "t save 1"}));

    log.clear();
    SendScene(actors, SceneActiveMessage);
    // Making the scene active again hands the states back. Both clients with id 12 receive "aaaa",
    // the first record stored under it, and the empty state is reported as none.
    EXPECT_EQ(log, (Log{"w restore wwww", "a restore aaaa", "s restore none", "t restore aaaa"}));
}

TEST_F(ActorManagerTest, NoRestoreBeforeTheFirstCheckpoint) {
    ProbeClient& client = Add("a");
    client.checkpointId = 1;
    Register(client);
    log.clear();
    // The client has a checkpoint id, yet no save came first, so it must not even be told that
    // there is no state.
    SendScene(actors, SceneActiveMessage);
    EXPECT_EQ(log, Log{});
}

TEST_F(ActorManagerTest, ACheckpointGrowsPastItsFirstBuffer) {
    // Forty states of 20 bytes make 800, and one of the full kActorStateCapacity follows, so
    // records must survive the buffer's growth.
    for (uint32_t i = 1; i <= 40; ++i) {
        ProbeClient& client = Add("c" + std::to_string(i));
        client.checkpointId = i;
        client.state = std::string(20, static_cast<char>('A' + i % 26));
        Register(client);
    }
    ProbeClient& huge = Add("huge");
    huge.checkpointId = 99;
    huge.state = std::string(kActorStateCapacity, 'x');
    Register(huge);
    SendScene(actors, ScopeCheckpointSaveMessage);
    log.clear();
    SendScene(actors, SceneActiveMessage);
    // Index 39 is c40, whose letter is 'A' + 14, so "OOOO" is expected. The probe keeps just the
    // first four bytes of a state.
    EXPECT_EQ(clients[39]->restored, std::string(4, static_cast<char>('A' + 40 % 26)));
    EXPECT_EQ(huge.restored, "xxxx");
}

TEST_F(ActorManagerTest, KilledIdsFollowTheCheckpointAndTheSceneAndNeverOverflow) {
    actors->Kill(1);
    SendScene(actors, ScopeCheckpointSaveMessage);
    actors->Kill(2);
    // The checkpoint was saved with one killed id, so restoring drops id 2 and keeps id 1.
    // Creating a scene clears the table altogether.
    SendScene(actors, ScopeCheckpointRestoreMessage);
    EXPECT_EQ(actors->GetKilledCount(), 1u);
    SendScene(actors, SceneCreatedMessage);
    EXPECT_EQ(actors->GetKilledCount(), 0u);

    // Five ids more than the table holds are killed. The count must stop at the capacity, and the
    // trace reports the full table.
    for (uint32_t id = 1; id <= kKilledIdCapacity + 5; ++id) {
        actors->Kill(id);
    }
    EXPECT_EQ(actors->GetKilledCount(), kKilledIdCapacity);
    EXPECT_TRUE(Traced("killed-id table full"));
}

// The first id handed out is 0, so zero is a value callers can receive here and not a sign of
// failure.
TEST_F(ActorManagerTest, NextIdCountsFromZero) {
    EXPECT_EQ(actors->NextId(), 0u);
    EXPECT_EQ(actors->NextId(), 1u);
}

} // namespace
