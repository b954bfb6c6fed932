/*
 * Exercises the component layer from the bottom up: the priority list with its walks, the
 * component server that broadcasts to its clients, QueryInterface, the factories and registry, and
 * the table that starts and deletes components. Many tests record names in a vector and compare
 * it, so order counts as much as content. Walks and broadcasts are changed from inside their own
 * callbacks, where a saved pointer could go stale. The table tests run on FreshEngine and count on
 * a table without earlier entries, since the table is reached through global functions.
 */
#include "tests/core/FreshEngine.h"
#include "tests/core/RecordingClient.h"

#include "core/component/AbsClient.h"
#include "core/component/ComponentRegistry.h"
#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/component/ListControl.h"
#include "platform/TraceSink.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// ---- CListControl ------------------------------------------------------------------------------------

struct Node : CElement {
    explicit Node(std::string n) : name(std::move(n)) {}
    std::string name;
};

std::vector<std::string> Forward(const CListControl& list) {
    std::vector<std::string> names;
    for (CElement* node = list.GetFirst(); node; node = node->next) {
        names.push_back(static_cast<Node*>(node)->name);
    }
    return names;
}

std::vector<std::string> Backward(const CListControl& list) {
    std::vector<std::string> names;
    for (CElement* node = list.GetLast(); node; node = node->previous) {
        // Inserting at the front turns the backward walk round again, so the result equals Forward
        // when the previous links mirror the next links.
        names.insert(names.begin(), static_cast<Node*>(node)->name);
    }
    return names;
}

TEST(ListControl, EqualPrioritiesKeepInsertionOrder) {
    Node first("5 first"), one("1"), second("5 second"), three("3");
    CListControl list;
    // The list is kept in ascending priority, and a node goes behind those of equal priority:
    // inserting 5, 1, 5, 3 gives 1, 3, first 5, second 5.
    list.Insert(&first, 5);
    list.Insert(&one, 1);
    list.Insert(&second, 5);
    list.Insert(&three, 3);
    EXPECT_THAT(Forward(list), ElementsAre("1", "3", "5 first", "5 second"));
    EXPECT_EQ(Backward(list), Forward(list));
    EXPECT_EQ(second.priority, 5);
}

TEST(ListControl, RemoveUnlinksAnyPositionAndFreesNothing) {
    struct Case {
        size_t removed;
        std::vector<std::string> left;
    };
    const Case cases[] = {{0, {"b", "c"}}, {1, {"a", "c"}}, {2, {"a", "b"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        // The nodes live on the stack, so a Remove that freed its node would break here. They are
        // declared before list and so outlive it.
        Node nodes[] = {Node("a"), Node("b"), Node("c")};
        CListControl list;
        for (Node& node : nodes) {
            list.Insert(&node, 0);
        }
        list.Remove(&nodes[c.removed]);
        EXPECT_EQ(Forward(list), c.left);
        EXPECT_EQ(Backward(list), c.left);
        EXPECT_EQ(nodes[c.removed].next, nullptr);
        EXPECT_EQ(nodes[c.removed].previous, nullptr);
    }

    Node only("only"), stranger("stranger");
    CListControl list;
    list.Insert(&only, 0);
    // stranger has null links, just like the only node of a list, so its links alone do not show
    // that it is no member. Removing it must leave the first and last pointers as they are.
    list.Remove(&stranger);
    EXPECT_THAT(Forward(list), ElementsAre("only"));
    list.Remove(&only);
    EXPECT_EQ(list.GetFirst(), nullptr);
    EXPECT_EQ(list.GetLast(), nullptr);
}

TEST(ListControl, ClearResetsEveryNode) {
    Node a("a"), b("b");
    CListControl list;
    list.Insert(&a, 4);
    list.Insert(&b, 7);
    list.Clear();
    EXPECT_EQ(list.GetFirst(), nullptr);
    for (Node* n : {&a, &b}) {
        EXPECT_EQ(n->next, nullptr);
        EXPECT_EQ(n->previous, nullptr);
        EXPECT_EQ(n->priority, 0);
    }
}

// Walks a list of heap nodes a..e; at the node named `at` the walk removes and deletes the nodes named in
// `removed`. Freed nodes are never touched again (the sanitizer build checks that).
TEST(ListControl, WalkToleratesRemovalDuringTheWalk) {
    struct Case {
        const char* what;
        std::string at;
        std::vector<std::string> removed;
        std::vector<std::string> visited;
    };
    // A walk that saved the next node before the call would fail when that node is removed, and
    // one that read it after the call would fail when the current node is removed. The fifth case
    // removes both, c and then b, and the walk has to reach d.
    const Case cases[] = {
        {"itself", "b", {"b"}, {"a", "b", "c", "d", "e"}},
        {"the next node", "b", {"c"}, {"a", "b", "d", "e"}},
        {"an earlier node", "c", {"a"}, {"a", "b", "c", "d", "e"}},
        {"itself and the next two", "b", {"b", "c", "d"}, {"a", "b", "e"}},
        {"the next node, then itself", "b", {"c", "b"}, {"a", "b", "d", "e"}},
        {"the last node from the last", "e", {"e"}, {"a", "b", "c", "d", "e"}},
        {"everything", "a", {"a", "b", "c", "d", "e"}, {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CListControl list;
        for (const char* name : {"a", "b", "c", "d", "e"}) {
            list.Insert(new Node(name), 0);
        }
        std::vector<std::string> visited;
        ForEachNode<Node>(list, [&](Node* node) {
            visited.push_back(node->name);
            if (visited.back() != c.at) {
                return;
            }
            for (const std::string& name : c.removed) {
                Node* victim = FindNode<Node>(list, [&](Node* n) { return n->name == name; });
                // Remove comes before delete, because the links run through the node and the list
                // frees nothing itself. The victim is looked up by name each time, from inside the
                // running walk.
                list.Remove(victim);
                delete victim;
            }
        });
        EXPECT_EQ(visited, c.visited);
        DeleteAllNodes(list);
    }
}

// The outer walk visits a and b; at b the inner walk visits a and b, removes b and c, and goes on
// to d. When it returns, the outer walk's current node has been freed, and the outer walk too has
// to go on at d.
TEST(ListControl, NestedWalksBothSurviveRemoval) {
    CListControl list;
    for (const char* name : {"a", "b", "c", "d"}) {
        list.Insert(new Node(name), 0);
    }
    std::vector<std::string> outer;
    std::vector<std::string> inner;
    ForEachNode<Node>(list, [&](Node* node) {
        outer.push_back(node->name);
        if (node->name != "b") {
            return;
        }
        ForEachNode<Node>(list, [&](Node* innerNode) {
            inner.push_back(innerNode->name);
            if (innerNode->name == "b") {
                // The outer walk's current node and the inner walk's next node go at once.
                Node* c = static_cast<Node*>(innerNode->next);
                // c was read beforehand because Remove clears the next pointer of the node it
                // takes out. Nothing may use node or innerNode after the deletes, as both point to
                // the same b.
                list.Remove(innerNode);
                list.Remove(c);
                delete innerNode;
                delete c;
            }
        });
    });
    EXPECT_THAT(outer, ElementsAre("a", "b", "d"));
    EXPECT_THAT(inner, ElementsAre("a", "b", "d"));
    EXPECT_THAT(Forward(list), ElementsAre("a", "d"));
    DeleteAllNodes(list);
}

TEST(ListControl, WalkVisitsNodesAddedDuringTheWalk) {
    struct Case {
        const char* what;
        bool removeCurrent;
        std::string at;
        std::vector<std::string> visited;
    };
    // In the second case the walk stands on the last node, which has no successor and is gone
    // before the new one is appended; the new node must still be visited. Its priority 0 equals
    // the others', so it goes to the end.
    const Case cases[] = {
        {"appended", false, "b", {"a", "b", "c", "new"}},
        {"appended after the last node removed itself", true, "c", {"a", "b", "c", "new"}},
        {"appended after a middle node removed itself", true, "b", {"a", "b", "c", "new"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CListControl list;
        for (const char* name : {"a", "b", "c"}) {
            list.Insert(new Node(name), 0);
        }
        std::vector<std::string> visited;
        ForEachNode<Node>(list, [&](Node* node) {
            visited.push_back(node->name);
            if (node->name != c.at) {
                return;
            }
            if (c.removeCurrent) {
                list.Remove(node);
                delete node;
            }
            list.Insert(new Node("new"), 0);
        });
        EXPECT_EQ(visited, c.visited);
        DeleteAllNodes(list);
    }
}

// ---- CAbsComponentServer -----------------------------------------------------------------------------

TEST(AbsComponentServer, NullClientIsAcceptedAndAddsNothing) {
    CAbsComponentServer server;
    // Register reports 1 for null without adding a client, so its result does not prove that there
    // is one to unregister.
    EXPECT_EQ(server.Register(nullptr, 0), 1);
    EXPECT_EQ(server.Broadcast(nullptr, UpdateMessage, 0, 0), 0u);
    EXPECT_EQ(server.Unregister(nullptr), 0);
}

TEST(AbsComponentServer, BroadcastsInPriorityOrderAndReturnsTheLastAnswer) {
    std::vector<std::string> log;
    RecordingClient late(log, "late"), early(log, "early"), middle(log, "middle");
    // The broadcast returns what the last client called has answered, here the 7 of late and not
    // the 3 of early. Once late has left, middle comes last and its 0 is returned, although early
    // still answers 3.
    late.answer = 7;
    early.answer = 3;
    CAbsComponentServer server;
    server.Register(&late, 10);
    server.Register(&early, -5);
    server.Register(&middle, 0);
    EXPECT_EQ(server.Broadcast(nullptr, UpdateMessage, 0, 0), 7u);
    EXPECT_THAT(log, ElementsAre("early", "middle", "late"));

    EXPECT_EQ(server.Unregister(&late), 1);
    EXPECT_EQ(server.Unregister(&late), 0);
    log.clear();
    EXPECT_EQ(server.Broadcast(nullptr, UpdateMessage, 0, 0), 0u);
    EXPECT_THAT(log, ElementsAre("early", "middle"));
}

TEST(AbsComponentServer, ClientsLeavingDuringABroadcast) {
    struct Case {
        const char* what;
        std::string at;
        std::vector<std::string> leaving;
        std::vector<std::string> called;
    };
    const Case cases[] = {
        {"a client leaves itself", "b", {"b"}, {"a", "b", "c", "d"}},
        {"a client removes the next one", "b", {"c"}, {"a", "b", "d"}},
        {"a client removes an earlier one", "c", {"a"}, {"a", "b", "c", "d"}},
        {"a client removes itself and the rest", "b", {"b", "c", "d"}, {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> log;
        CAbsComponentServer server;
        std::vector<std::unique_ptr<RecordingClient>> clients;
        for (const char* name : {"a", "b", "c", "d"}) {
            clients.push_back(std::make_unique<RecordingClient>(log, name));
            server.Register(clients.back().get(), 0);
        }
        // Maps a name to its index by the first letter, a to 0 and c to 2, so the clients must be
        // created in alphabetical order without gaps.
        auto client = [&](const std::string& name) {
            return clients[static_cast<size_t>(name[0] - 'a')].get();
        };
        // Runs in the middle of the broadcast. Unregister only takes the client out of the server,
        // while the clients vector keeps owning it, so a client can leave while its own call is
        // still running.
        client(c.at)->onReceive = [&](uint32_t) {
            for (const std::string& name : c.leaving) {
                EXPECT_EQ(server.Unregister(client(name)), 1);
            }
        };
        server.Broadcast(nullptr, UpdateMessage, 0, 0);
        EXPECT_EQ(log, c.called);
    }
}

TEST(AbsComponentServer, NestedBroadcastWithRemoval) {
    std::vector<std::string> log;
    CAbsComponentServer server;
    RecordingClient a(log, "a"), b(log, "b"), c(log, "c");
    for (RecordingClient* client : {&a, &b, &c}) {
        server.Register(client, 0);
    }
    // a must react to UpdateMessage alone: the inner DrawMessage reaches a too, and answering that
    // with another broadcast would never end. The inner walk removes b, the outer walk's next
    // client, so the outer one has to go on at c.
    a.onReceive = [&](uint32_t message) {
        if (message == UpdateMessage) {
            server.Broadcast(nullptr, DrawMessage, 0, 0);
        }
    };
    b.onReceive = [&](uint32_t message) {
        if (message == DrawMessage) {
            server.Unregister(&b);
        }
    };
    server.Broadcast(nullptr, UpdateMessage, 0, 0);
    // Outer: a, (inner: a, b, c), then c: b left during the inner walk.
    EXPECT_THAT(log, ElementsAre("a", "a", "b", "c", "c"));
}

// ---- QueryInterface, factories and the registry ------------------------------------------------------

TEST(QueryInterface, AnswersItsIdsAndAllowsANullOutPointer) {
    struct Case {
        IRVUnknown* object;
        uint32_t id;
        bool answered;
    };
    CAbsClient client;
    CAbsComponentServer server;
    CAbsFactory factory;
    CAbsRegistry registry;
    const Case cases[] = {
        {&client, IRVClientId, true},           {&client, IRVUnknownId, true},
        {&client, IRVComponentServerId, false}, {&server, IRVComponentServerId, true},
        {&server, IRVFactoryId, false},         {&factory, IRVFactoryId, true},
        {&factory, IRVRegistryId, false},       {&registry, IRVRegistryId, true},
        {&registry, IRVFactoryId, true},        {&registry, IRVComponentServerId, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // out starts as a non-null pointer, its own address, so finding null after a refused id
        // proves that QueryInterface cleared it.
        void* out = &out;
        EXPECT_EQ(c.object->QueryInterface(c.id, &out), c.answered ? 1 : 0);
        EXPECT_EQ(out != nullptr, c.answered);
        EXPECT_EQ(c.object->QueryInterface(c.id, nullptr), c.answered ? 1 : 0);
    }
}

// A factory that creates one object for one component id and counts every request.
class CountingFactory : public CAbsFactory {
public:
    CountingFactory(uint32_t id, IRVUnknown* made) : id_(id), made_(made) {}
    IRVUnknown* Create(uint32_t componentId, uintptr_t) override {
        ++requests;
        return componentId == id_ ? made_ : nullptr;
    }
    int requests = 0;

private:
    uint32_t id_;
    IRVUnknown* made_;
};

TEST(Registry, AsksFactoriesInOrderUntilOneCreates) {
    CAbsClient one, two;
    CountingFactory first(0x1110000, &one), second(0x1110000, &two), other(0x2220000, &two);
    CAbsRegistry registry;
    registry.AddFactory(nullptr);
    registry.AddFactory(&other);
    registry.AddFactory(&first);
    registry.AddFactory(&second);
    // other is asked first and returns null, which makes the registry go on. first and second both
    // create this id, but first was added earlier, so it answers and second is not asked. The id
    // 0x3330000 finds no taker and yields null.
    EXPECT_EQ(registry.Create(0x1110000, 0), &one);
    EXPECT_EQ(second.requests, 0);
    EXPECT_EQ(registry.Create(0x3330000, 0), nullptr);

    EXPECT_EQ(registry.RemoveFactory(&first), 1);
    EXPECT_EQ(registry.RemoveFactory(&first), 0);
    EXPECT_EQ(registry.Create(0x1110000, 0), &two);
}

TEST_F(FreshEngine, RootRegistryCreatesItself) {
    CComponentRegistry& root = CComponentRegistry::Instance();
    EXPECT_EQ(GetInterface(ComponentRegistryId, IRVRegistryId), static_cast<IRVRegistry*>(&root));
    EXPECT_EQ(root.Create(ComponentRegistryId, 1), nullptr);
}

// ---- Component table ---------------------------------------------------------------------------------

// A heap component that logs its start and its deletion.
class TableComponent : public CAbsClient {
public:
    TableComponent(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    ~TableComponent() override {
        log_.push_back("delete " + name_);
        if (onDelete) {
            onDelete();
        }
    }

    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override {
        // The arguments are part of the condition, so a start line in the log also proves that the
        // message came with a null sender and zero parameters.
        if (message == SystemStartMessage && !sender && p1 == 0 && p2 == 0) {
            log_.push_back("start " + name_);
            if (onStart) {
                onStart();
            }
        }
        return 0;
    }

    std::function<void()> onStart;
    std::function<void()> onDelete;

private:
    std::vector<std::string>& log_;
    std::string name_;
};

using ComponentTableTest = FreshEngine;

TEST_F(ComponentTableTest, StartsAscendingAndShutsDownDescendingInTableOrder) {
    std::vector<std::string> log;
    // Start runs by ascending priority: 0, 5, 5, 20. Shutdown runs by descending priority, but
    // equal priorities keep their table order both times, so a5 is deleted before c5. The entry
    // with a null component counts as one of the five, yet it is neither started nor deleted.
    RegisterComponent(0x3000000, new TableComponent(log, "a5"), 5);
    RegisterComponent(0x3010000, new TableComponent(log, "b0"), 0);
    RegisterComponent(0x3020000, new TableComponent(log, "c5"), 5);
    RegisterComponent(0x3030000, nullptr, 3);
    RegisterComponent(0x3040000, new TableComponent(log, "d20"), 20);
    InitializeComponents();
    EXPECT_THAT(log, ElementsAre("start b0", "start a5", "start c5", "start d20"));

    log.clear();
    ShutdownComponents();
    EXPECT_THAT(log, ElementsAre("delete d20", "delete a5", "delete c5", "delete b0"));
    EXPECT_EQ(GetComponentCount(), 5u);
    EXPECT_EQ(GetComponentEntry(0).initialised, 0u);
}

TEST_F(ComponentTableTest, PriorityAboveTwentyIsNeverStartedNorDeleted) {
    std::vector<std::string> log;
    // The table leaves priority 21 alone, so the test keeps ownership. The log is checked before
    // outsider goes out of scope and logs its own deletion.
    auto outsider = std::make_unique<TableComponent>(log, "p21");
    RegisterComponent(0x3000000, outsider.get(), 21);
    InitializeComponents();
    ShutdownComponents();
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(ComponentTableTest, RegistrationsDuringAndAfterInitialisation) {
    std::vector<std::string> log;
    auto* starter = new TableComponent(log, "starter5");
    // Registers two components while priority 5 is being started: same5 still gets its turn before
    // other7, and later9 waits until priority 9 is reached.
    starter->onStart = [&] {
        RegisterComponent(0x3100000, new TableComponent(log, "same5"), 5);
        RegisterComponent(0x3110000, new TableComponent(log, "later9"), 9);
    };
    RegisterComponent(0x3000000, starter, 5);
    RegisterComponent(0x3010000, new TableComponent(log, "other7"), 7);
    InitializeComponents();
    EXPECT_THAT(log, ElementsAre("start starter5", "start same5", "start other7", "start later9"));

    log.clear();
    // Once initialisation is over there is no round left to wait for, so the component is started
    // at registration, even with a priority below those already started.
    RegisterComponent(0x3200000, new TableComponent(log, "late1"), 1);
    EXPECT_THAT(log, ElementsAre("start late1"));
    EXPECT_EQ(GetComponentEntry(GetComponentCount() - 1).initialised, 1u);
    ShutdownComponents();
}

TEST_F(ComponentTableTest, FullTableRefusesWithATrace) {
    std::vector<std::string> log;
    for (uint32_t i = 0; i < kComponentTableCapacity; ++i) {
        RegisterComponent(0x3000000 + (i << 16), nullptr, 0);
    }
    // The capture begins after the table is full, so the id found in its text comes from the
    // refused registration. The refused component stays with its unique_ptr.
    platform::TraceCapture trace;
    auto refused = std::make_unique<TableComponent>(log, "refused");
    RegisterComponent(0x3F00000, refused.get(), 0);
    EXPECT_EQ(GetComponentCount(), kComponentTableCapacity);
    EXPECT_NE(trace.Text().find("0x03F00000"), std::string::npos);
    InitializeComponents();
    ShutdownComponents();
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(ComponentTableTest, GetInterfaceAsksTheTableFirstAndTheRegistryOnlyForUnknownIds) {
    CAbsClient registered, made;
    CountingFactory factory(0x3000000, &made);
    CComponentRegistry::Instance().AddFactory(&factory);
    RegisterComponent(0x3000000, &registered, 21);
    RegisterComponent(0x3010000, nullptr, 21);

    // factory could create 0x3000000, but the table's entry is used, even when it does not answer
    // the interface. An entry with a null component also counts as known and gives null without
    // the registry being asked.
    EXPECT_EQ(GetInterface(0x3000000, IRVClientId), static_cast<IRVClient*>(&registered));
    EXPECT_EQ(GetInterface(0x3000000, IRVComponentServerId), nullptr);
    EXPECT_EQ(GetInterface(0x3010000, IRVClientId), nullptr);
    EXPECT_EQ(factory.requests, 0);

    CountingFactory unknown(0x3020000, &made);
    CComponentRegistry::Instance().AddFactory(&unknown);
    EXPECT_EQ(GetInterface(0x3020000, IRVClientId), static_cast<IRVClient*>(&made));
    EXPECT_EQ(GetInterface(0x3020000, IRVRegistryId), nullptr);
    EXPECT_EQ(GetInterface(0x3030000, IRVClientId), nullptr);
}

TEST_F(ComponentTableTest, ComponentsDeletedByShutdownAreNoLongerFound) {
    std::vector<std::string> log;
    void* foundByLast = &log;
    auto* menu = new TableComponent(log, "menu");
    auto* server = new TableComponent(log, "server");
    // menu has priority 20 and is deleted before server with priority 0, so this lookup runs when
    // menu is already gone and must not return the old pointer. foundByLast starts non-null, so
    // null at the end proves that the lookup took place.
    server->onDelete = [&] { foundByLast = GetInterface(MenuManagerId, IRVClientId); };
    RegisterComponent(SystemServerId, server, 0);
    RegisterComponent(MenuManagerId, menu, 20);
    InitializeComponents();
    ShutdownComponents();
    EXPECT_EQ(foundByLast, nullptr);
    EXPECT_EQ(GetInterface(SystemServerId, IRVClientId), nullptr);
    EXPECT_THAT(log, ElementsAre("start server", "start menu", "delete menu", "delete server"));
}

} // namespace
