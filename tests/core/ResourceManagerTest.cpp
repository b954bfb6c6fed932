/*
 * Tests the life of a resource table: loading, building, linking, announcing and destroying. Load
 * turns a test image into slots whose records are views into that image, QueueCreation queues the
 * table, and each UpdateMessage sent through the system server builds at most one queued table.
 * Factories, objects and fake proxies append to one shared log, so a test can compare the whole
 * sequence of events. Images, factories and the log must therefore outlive the built objects,
 * which the fixture destroys through the manager before its members go. The last test resolves
 * references across two built tables linked as parent and child.
 */
#include "tests/core/FreshEngine.h"
#include "tests/support/ResourceImage.h"

#include "core/app/SystemServer.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "core/resource/ResourceFactory.h"
#include "core/resource/ResourceList.h"
#include "core/resource/ResourceManager.h"
#include "core/scope/ScopeProxy.h"
#include "foundation/util/Trace.h"
#include "platform/TraceSink.h"
#include "tests/support/ResolverStub.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

using Log = std::vector<std::string>;

// The upper 16 bits of a key are the scope id and the lower 16 the entry index, so 0x00010002
// gives "1:2".
std::string Name(const ResourceConstruction& c) {
    return std::to_string(c.key >> 16) + ":" + std::to_string(c.key & 0xFFFF);
}

// Counts newline characters, so a trace message counts only if it ends in one.
size_t Lines(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Declared ahead because TestObject keeps a reference to its factory while the factory's Construct
// builds TestObject. The TestObject bodies that use the factory's members follow the full
// TestFactory definition for the same reason.
class TestFactory;

// Built from a record holding one u32 value; logs its building, linking and destruction as "scope:entry".
class TestObject : public CResourceObject {
public:
    TestObject(TestFactory& factory, const ResourceConstruction& c);
    ~TestObject() override;
    void Link(const ResourceConstruction& c) override;

    uint32_t key;
    uint32_t value;

private:
    // Must outlive the object, since the destructor still writes to the factory's log.
    TestFactory& factory_;
};

// A class unrelated to TestObject, so that a typed lookup for TestObject has something to refuse.
// It logs nothing when built, linked or destroyed.
class OtherObject : public CResourceObject {};

// Knows a set of type codes; a record shorter than 4 bytes is rejected (answered, nothing built).
class TestFactory : public IRVResourceFactory {
public:
    TestFactory(Log& log, std::set<int16_t> types, bool buildsOther = false)
        : log(log), types_(std::move(types)), buildsOther_(buildsOther) {}

    // Returns 0 for an unknown type, which lets the next factory be asked, and 1 once it has
    // answered. An answer does not imply an object: for a short record `built` is left untouched.
    int32_t Construct(const ResourceConstruction& c, CResourceObject*& built) override {
        if (!types_.count(c.typeCode)) {
            return 0;
        }
        // Recorded before the length check, so rejected records count as seen too, while unknown
        // types do not. The copy's record still views the image and is readable only while that
        // image lives.
        seen.push_back(c);
        if (c.record.size() < 4) {
            Trace("TestFactory: record too short\n");
            return 1;
        }
        // The cast gives both branches a common pointer type; OtherObject* and TestObject* alone
        // do not convert to each other.
        built = buildsOther_ ? static_cast<CResourceObject*>(c.arena->New<OtherObject>())
                             : c.arena->New<TestObject>(*this, c);
        // Runs when the object exists but Construct has not yet returned it. A hook that destroys
        // the table here therefore acts before the manager has received this object.
        if (onConstruct) {
            onConstruct(c);
        }
        return 1;
    }

    Log& log;
    std::vector<ResourceConstruction> seen;
    std::function<void(const ResourceConstruction&)> onConstruct;
    std::function<void(const ResourceConstruction&)> onLink;

private:
    std::set<int16_t> types_;
    bool buildsOther_;
};

// U32(0) reads four bytes, which Construct has made sure of by rejecting shorter records.
TestObject::TestObject(TestFactory& factory, const ResourceConstruction& c)
    : key(c.key), value(c.record.U32(0)), factory_(factory) {
    factory_.log.push_back("build " + Name(c));
}

TestObject::~TestObject() {
    factory_.log.push_back("destroy " + std::to_string(key >> 16) + ":" + std::to_string(key & 0xFFFF));
}

void TestObject::Link(const ResourceConstruction& c) {
    // Logged before the hook, so "link" precedes any "destroy" lines the hook causes.
    factory_.log.push_back("link " + Name(c));
    // Nothing of this object is touched after the hook: it may destroy the object.
    if (factory_.onLink) {
        factory_.onLink(c);
    }
}

// A scope proxy over one resource list, with an optional parent; logs the resource manager's messages.
class FakeScopeProxy : public ResolverStub {
public:
    FakeScopeProxy(Log& log, FakeScopeProxy* parent = nullptr) : log_(log), parent_(parent) {}

    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t) override {
        // Compares the list named in the message with the one set here at that moment. A proxy
        // that requested two tables logs "other" for the one that is not its current list.
        const std::string list = p1 == reinterpret_cast<uintptr_t>(list_) ? "own" : "other";
        if (message == CreationCompleteMessage) {
            log_.push_back("complete " + list);
        } else if (message == ResourcesDestroyedMessage) {
            log_.push_back("destroyed " + list);
        }
        lastSender = sender;
        // The hook runs after the log line, so "complete own" stands before whatever the hook
        // triggers. The answer is read after the hook, which may still change it.
        if (onMessage) {
            onMessage(message);
        }
        return answer;
    }

    // Bits 16-23 count the steps up to the parent, bits 0-15 are the entry index, and bits 24-31
    // are masked off. 0x00010005 climbs once and takes entry 5. Climbing past the root makes the
    // scope null, which ends the loop and yields null.
    ResourceSlot* ResolveReference(uint32_t reference) override {
        IRVScopeProxy* scope = this;
        for (uint32_t levels = (reference >> 16) & 0xFF; levels > 0 && scope; --levels) {
            scope = scope->GetParent();
        }
        return scope ? scope->GetResource(reference & 0xFFFF) : nullptr;
    }

    ResourceSlot* GetResource(uint32_t index) override { return list_ ? list_->GetSlot(index) : nullptr; }
    IRVScopeProxy* GetParent() override { return parent_; }

    // The list is not owned. It serves both lookups and the "own" or "other" choice in Receive.
    void SetList(ResourceList* list) { list_ = list; }

    std::function<void(uint32_t message)> onMessage;
    uintptr_t answer = 0;
    IRVUnknown* lastSender = nullptr;

private:
    Log& log_;
    FakeScopeProxy* parent_;
    ResourceList* list_ = nullptr;
};

// ---- ResourceList::Load --------------------------------------------------------------------------------

TEST(ResourceListLoad, RejectsTablesThatDoNotFitTheImage) {
    struct Case {
        const char* what;
        uint32_t tableOffset;
        int32_t count;
        uint32_t entriesOffset;
        size_t imageSize;
    };
    // A table is a 12-byte header followed by 12-byte entries. Four entries from offset 12 need 60
    // bytes of a 48-byte image. For a count of 0x7FFFFFFF, 12 + 12 * count is 0x600000000, which
    // is 0 in 32 bits, so a check done in 32-bit arithmetic would accept it.
    const Case cases[] = {
        {"image shorter than the table", 0, 0, 12, 8},
        {"table offset past the image", 64, 0, 12, 48},
        {"table straddling the end", 40, 0, 12, 48},
        {"negative count", 0, -1, 12, 48},
        {"count past the image", 0, 4, 12, 48},
        {"count near 2^31", 0, 0x7FFFFFFF, 12, 48},
        {"entries offset past the image", 0, 1, 0xFFFFFFF0u, 48},
        {"entries straddling the end", 0, 1, 40, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> image(c.imageSize);
        if (c.imageSize >= 12) {
            // The count goes to table offset + 4 and the entries offset to + 8. The clamp keeps
            // these writes inside the image: table offset 64 in 48 bytes becomes 36, so they land
            // at 40 and 44. Load below still gets the unclamped offset.
            ResourceImageBuilder::Put32(image, std::min<size_t>(c.tableOffset, c.imageSize - 12) + 4,
                                        static_cast<uint32_t>(c.count));
            ResourceImageBuilder::Put32(image, std::min<size_t>(c.tableOffset, c.imageSize - 12) + 8,
                                        c.entriesOffset);
        }
        ResourceList list;
        std::string error;
        const std::vector<uint8_t> good = ResourceImageBuilder().AddValue(1, 7).Build();
        // Loads a valid one-entry table first, so the checks below also show that a failed Load
        // drops what the list held before.
        ASSERT_TRUE(list.Load(ByteView(good.data(), good.size()), 0, error));
        EXPECT_FALSE(list.Load(ByteView(image.data(), image.size()), c.tableOffset, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(list.GetCount(), 0u);
        EXPECT_EQ(list.GetSlot(0), nullptr);
    }
}

TEST(ResourceListLoad, EntriesGetBoundedRecordViews) {
    std::vector<uint8_t> image = ResourceImageBuilder()
                                     .AddValue(-1, 0xAABBCCDD)
                                     .AddAtOffset(2, 0xFFFFFF00u)
                                     .AddValue(3, 0x11223344)
                                     .AddAtOffset(4, 0)
                                     .Build();
    image[12 + 6] = 0xFF; // stored flags are not the run-time constructed bit
    // Moves the whole image five bytes on, so the table starts at an odd offset. Stored offsets
    // count from the start of the image, not of the table, and have to be raised by 5 as well.
    std::vector<uint8_t> shifted(5, 0);
    shifted.insert(shifted.end(), image.begin(), image.end());
    for (uint32_t entry = 0; entry < 4; ++entry) {
        const uint32_t offset = ByteView(image.data(), image.size()).U32(12 + 12 * entry);
        // Only offsets that lay inside the image are moved. Entry 1 keeps 0xFFFFFF00 and stays out
        // of range, while entry 3 goes from 0 to 5, the table's own start.
        if (offset < image.size()) {
            ResourceImageBuilder::Put32(shifted, 5 + 12 + 12 * entry, offset + 5);
        }
    }
    // The header's entries offset, 12 before the shift, becomes 17.
    ResourceImageBuilder::Put32(shifted, 5 + 8, 12 + 5);

    ResourceList list;
    std::string error;
    ASSERT_TRUE(list.Load(ByteView(shifted.data(), shifted.size()), 5, error)) << error;
    ASSERT_EQ(list.GetCount(), 4u);
    EXPECT_EQ(list.GetSlot(0)->typeCode, -1);
    EXPECT_FALSE(list.GetSlot(0)->IsConstructed());
    EXPECT_EQ(list.GetSlot(0)->record.U32(0), 0xAABBCCDDu);
    // A record view has no stored length and runs to the end of the image: entry 0's four bytes
    // plus the four of entry 2 behind it.
    EXPECT_EQ(list.GetSlot(0)->record.size(), 8u);
    // A record offset past the image does not fail the load; the entry just gets an empty view.
    EXPECT_TRUE(list.GetSlot(1)->record.empty());
    EXPECT_EQ(list.GetSlot(2)->record.U32(0), 0x11223344u);
    EXPECT_EQ(list.GetSlot(2)->record.data() + list.GetSlot(2)->record.size(),
              shifted.data() + shifted.size());
    EXPECT_EQ(list.GetSlot(3)->record.data(), shifted.data() + 5);
    EXPECT_EQ(list.GetSlot(4), nullptr);
}

// ---- Resource-factory list -----------------------------------------------------------------------------

TEST_F(FreshEngine, FactoryListHoldsTenInOrder) {
    Log log;
    std::vector<std::unique_ptr<TestFactory>> factories;
    // One factory more than the list takes.
    for (int i = 0; i < 11; ++i) {
        factories.push_back(std::make_unique<TestFactory>(log, std::set<int16_t>{}));
    }
    // A null factory takes no place, as the ten added next still get indices 0 to 9.
    AddResourceFactory(nullptr);
    for (size_t i = 0; i < 10; ++i) {
        AddResourceFactory(factories[i].get());
    }
    // Capturing starts only now, so the single line comes from the refused eleventh factory.
    platform::TraceCapture trace;
    AddResourceFactory(factories[10].get());
    EXPECT_EQ(Lines(trace.Text()), 1u);
    ASSERT_EQ(GetResourceFactoryCount(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(GetResourceFactory(i), factories[i].get());
    }
    EXPECT_EQ(GetResourceFactory(10), nullptr);
}

// ---- The resource manager ------------------------------------------------------------------------------

class ResourceManagerTest : public FreshEngine {
protected:
    // The server has to be registered before the manager is made, because the manager joins it as
    // a client on construction. Factories are offered records in the order added here.
    ResourceManagerTest() {
        RegisterComponent(SystemServerId, &server, 0);
        AddResourceFactory(&first);
        AddResourceFactory(&second);
        AddResourceFactory(&other);
        manager = std::make_unique<CResourceManager>();
    }

    // The lists are declared before the factories and so die after them. The objects have to be
    // destroyed here, while the factories and log that their destructors use still exist. This
    // needs a manager, so a test that resets it must make a new one.
    ~ResourceManagerTest() override {
        for (auto& list : lists) {
            manager->DestroyResources(list.get(), nullptr);
        }
    }

    ResourceList* Load(const ResourceImageBuilder& builder) {
        images.push_back(builder.Build());
        lists.push_back(std::make_unique<ResourceList>());
        std::string error;
        // An ASSERT macro returns without a value and cannot be used in a function that returns
        // one.
        EXPECT_TRUE(lists.back()->Load(ByteView(images.back().data(), images.back().size()), 0, error))
            << error;
        return lists.back().get();
    }

    // A table of `count` entries of type 10000, entry i holding the value 100 + i.
    ResourceList* LoadTable(uint32_t count) {
        ResourceImageBuilder builder;
        for (uint32_t i = 0; i < count; ++i) {
            builder.AddValue(10000, 100 + i);
        }
        return Load(builder);
    }

    // Goes through the server rather than straight to the manager, so it also relies on the
    // manager being registered as a client.
    void Update() { server.Receive(nullptr, UpdateMessage, 0, 0); }

    CSystemServer server;
    Log log;
    // The loaded lists view these bytes. Adding to the end of a deque does not move the images
    // already in it.
    std::deque<std::vector<uint8_t>> images;
    // Held by pointer so that the raw pointers handed to tests and proxies stay good as the vector
    // grows.
    std::vector<std::unique_ptr<ResourceList>> lists;
    // Type 10000 is known to both first and second, 10001 only to first, 10002 only to second, and
    // 10003 only to other, which builds OtherObject. Tests use 12345 as a type that no factory
    // knows.
    TestFactory first{log, {10000, 10001}};
    TestFactory second{log, {10000, 10002}};
    TestFactory other{log, {10003}, true};
    FakeScopeProxy proxy{log};
    // Declared last and so destroyed first, while the server it leaves as a client still exists.
    std::unique_ptr<CResourceManager> manager;
};

TEST_F(ResourceManagerTest, RegistersWithTheSystemServerWhileItLives) {
    ASSERT_EQ(server.GetClientCount(), 1u);
    EXPECT_EQ(server.GetClient(0), manager.get());
    for (uint32_t id : {IRVResourceManagerId, IRVClientId, IRVUnknownId}) {
        EXPECT_EQ(manager->QueryInterface(id, nullptr), 1);
    }
    EXPECT_EQ(manager->QueryInterface(IRVComponentServerId, nullptr), 0);
    manager.reset();
    EXPECT_EQ(server.GetClientCount(), 0u);
    // The fixture's destructor calls the manager, so it must not stay null.
    manager = std::make_unique<CResourceManager>();
}

TEST_F(ResourceManagerTest, BuildsOneQueuedTablePerUpdateInQueueOrder) {
    FakeScopeProxy later(log);
    ResourceList* a = LoadTable(2);
    ResourceList* b = LoadTable(1);
    proxy.SetList(a);
    later.SetList(b);
    manager->QueueCreation(a, 1, &proxy, 0);
    manager->QueueCreation(b, 2, &later, 0);
    // Only the update message starts building; a draw message leaves the queue alone.
    manager->Receive(nullptr, DrawMessage, 0, 0);
    EXPECT_TRUE(log.empty());
    Update();
    EXPECT_THAT(log, ElementsAre("build 1:0", "build 1:1", "link 1:0", "link 1:1", "complete own"));
    EXPECT_EQ(proxy.lastSender, static_cast<IRVUnknown*>(manager.get()));
    log.clear();
    Update();
    EXPECT_THAT(log, ElementsAre("build 2:0", "link 2:0", "complete own"));
    log.clear();
    Update();
    EXPECT_TRUE(log.empty());
}

TEST_F(ResourceManagerTest, AnEmptyTableCompletesAtOnce) {
    ResourceList* empty = LoadTable(0);
    proxy.SetList(empty);
    manager->QueueCreation(empty, 1, &proxy, 0);
    Update();
    EXPECT_THAT(log, ElementsAre("complete own"));
}

TEST_F(ResourceManagerTest, FactoriesGetTheEntryKeyResolverContextAndArena) {
    ResourceList* list = LoadTable(4);
    manager->QueueCreation(list, 0x12, &proxy, 0xC0FFEE);
    Update();
    ASSERT_EQ(first.seen.size(), 4u);
    // Refers into `seen`, so it is used only before the second table's Update, whose push_back may
    // move the elements.
    const ResourceConstruction& c = first.seen[3];
    EXPECT_EQ(c.key, 0x00120003u);
    EXPECT_EQ(c.typeCode, 10000);
    EXPECT_EQ(c.requester, &proxy);
    EXPECT_EQ(c.resolver, &proxy);
    EXPECT_EQ(c.context, 0xC0FFEEu);
    EXPECT_EQ(c.arena, &list->Arena());
    EXPECT_EQ(c.record.U32(0), 103u);
    EXPECT_EQ(static_cast<TestObject*>(list->GetSlot(3)->object)->key, 0x00120003u);

    // A requester that is no scope proxy gives the objects no resolver.
    CAbsClient plain;
    ResourceList* more = LoadTable(1);
    manager->QueueCreation(more, 0x12, &plain, 0);
    Update();
    EXPECT_EQ(first.seen.back().requester, &plain);
    EXPECT_EQ(first.seen.back().resolver, nullptr);
}

TEST_F(ResourceManagerTest, TheFirstFactoryThatAnswersEndsTheOffer) {
    // Both first and second know type 10000, yet only first sees it. For 10002 first returns 0 and
    // second builds. 12345 finds no taker, and 10003 still gets built after it.
    ResourceList* list = Load(
        ResourceImageBuilder().AddValue(10000, 0).AddValue(10002, 0).AddValue(12345, 0).AddValue(10003, 0));
    proxy.SetList(list);
    manager->QueueCreation(list, 1, &proxy, 0);
    Update();
    EXPECT_EQ(first.seen.size(), 1u);
    EXPECT_EQ(second.seen.size(), 1u);
    EXPECT_EQ(second.seen[0].key, MakeResourceKey(1, 1));
    EXPECT_TRUE(list->GetSlot(0)->IsConstructed());
    EXPECT_TRUE(list->GetSlot(1)->IsConstructed());
    EXPECT_FALSE(list->GetSlot(2)->IsConstructed());
    EXPECT_EQ(list->GetSlot(2)->object, nullptr);
    EXPECT_TRUE(list->GetSlot(3)->IsConstructed());
    EXPECT_EQ(log.back(), "complete own");
}

TEST_F(ResourceManagerTest, ARejectedRecordStaysUnconstructedWithOneTraceLine) {
    // Record views run to the end of the image, so only the last record can be short.
    ResourceList* list = Load(ResourceImageBuilder()
                                  .AddValue(10001, 0)
                                  .AddAtOffset(10001, 0xFFFFFFF0u)
                                  .AddValue(10001, 0)
                                  .Add(10001, {1, 2}));
    // Entry 1 has an empty record and entry 3 one of two bytes, both below the four the factory
    // needs. The entries between and before them are still built.
    manager->QueueCreation(list, 0x12, &proxy, 0);
    platform::TraceCapture trace;
    Update();
    EXPECT_TRUE(list->GetSlot(0)->IsConstructed());
    EXPECT_FALSE(list->GetSlot(1)->IsConstructed());
    EXPECT_TRUE(list->GetSlot(2)->IsConstructed());
    EXPECT_FALSE(list->GetSlot(3)->IsConstructed());
    EXPECT_THAT(trace.Text(), HasSubstr("scope 0x0012 entry 1 type 10001"));
    EXPECT_THAT(trace.Text(), HasSubstr("scope 0x0012 entry 3 type 10001"));
    // Each rejected entry: the factory's reason and the manager's line.
    EXPECT_EQ(Lines(trace.Text()), 4u);
}

TEST_F(ResourceManagerTest, LinksRunInTableOrderAfterEveryEntryIsBuilt) {
    ResourceList* list = LoadTable(3);
    proxy.SetList(list);
    std::vector<uint32_t> seenFromLink;
    first.onLink = [&](const ResourceConstruction& c) {
        // The upper half is zero, so the reference stays in the own scope and names the next
        // entry. Links 0 and 1 read 101 and 102, which works only if all entries are built before
        // the first Link.
        const uint32_t later = (c.key & 0xFFFF) + 1;
        if (auto* object = ResolveAs<TestObject>(c.resolver, later, "test")) {
            seenFromLink.push_back(object->value);
        }
    };
    manager->QueueCreation(list, 1, &proxy, 0);
    platform::TraceCapture trace;
    Update();
    EXPECT_THAT(log, ElementsAre("build 1:0", "build 1:1", "build 1:2", "link 1:0", "link 1:1", "link 1:2",
                                 "complete own"));
    EXPECT_THAT(seenFromLink, ElementsAre(101u, 102u));
    EXPECT_EQ(Lines(trace.Text()), 1u); // entry 2 looks past the table
}

TEST_F(ResourceManagerTest, DestroysInReverseSkippingUnbuiltEntries) {
    // Entry 1 has a type no factory knows and entry 3 an empty record, which leaves 0, 2 and 4
    // built.
    ResourceList* list = Load(ResourceImageBuilder()
                                  .AddValue(10000, 0)
                                  .AddValue(12345, 0)
                                  .AddValue(10000, 0)
                                  .AddAtOffset(10000, 0xFFFFFF00u)
                                  .AddValue(10000, 0));
    proxy.SetList(list);
    manager->QueueCreation(list, 1, &proxy, 0);
    Update();
    log.clear();
    proxy.answer = 0x55;
    // DestroyResources hands back what the requester answered to the destroyed message.
    EXPECT_EQ(manager->DestroyResources(list, &proxy), 0x55u);
    EXPECT_THAT(log, ElementsAre("destroy 1:4", "destroy 1:2", "destroy 1:0", "destroyed own"));
    for (ResourceSlot& slot : list->Slots()) {
        EXPECT_FALSE(slot.IsConstructed());
        EXPECT_EQ(slot.object, nullptr);
    }
    log.clear();
    // Destroying again finds no objects to destroy but still notifies the requester.
    manager->DestroyResources(list, &proxy);
    EXPECT_THAT(log, ElementsAre("destroyed own"));
}

TEST_F(ResourceManagerTest, ATableDestroyedWhileQueuedIsNeverBuilt) {
    FakeScopeProxy later(log);
    ResourceList* dropped = LoadTable(2);
    ResourceList* kept = LoadTable(1);
    proxy.SetList(dropped);
    later.SetList(kept);
    manager->QueueCreation(dropped, 1, &proxy, 0);
    manager->QueueCreation(kept, 2, &later, 0);
    // Queued a second time, on the other side of the kept table, so destroying it has to remove
    // every queue entry and not just the first.
    manager->QueueCreation(dropped, 1, &proxy, 0);
    manager->DestroyResources(dropped, &proxy);
    EXPECT_THAT(log, ElementsAre("destroyed own"));
    log.clear();
    Update();
    // The second update would build any leftover entry of the dropped table queued behind the kept
    // one.
    Update();
    EXPECT_THAT(log, ElementsAre("build 2:0", "link 2:0", "complete own"));
}

// A table destroyed by its own construction (a factory building it, a Link, or the requester on
// CreationCompleteMessage): what was built is destroyed once, nothing more is built or linked, no
// CreationCompleteMessage follows the destruction, and the next queued table is built on the next update.
TEST_F(ResourceManagerTest, ATableDestroyedDuringItsOwnConstruction) {
    struct Case {
        const char* what;
        std::vector<std::string> log;
    };
    // In the factory case entry 1 exists but has not been returned to the manager when the table
    // goes. Only entry 0 is destroyed before "destroyed own", and entry 1 follows once Construct
    // returns. In the other two cases all three entries are already in their slots, so they go in
    // reverse order before the message.
    const Case cases[] = {
        {"by a factory", {"build 1:0", "build 1:1", "destroy 1:0", "destroyed own", "destroy 1:1"}},
        {"by a Link",
         {"build 1:0", "build 1:1", "build 1:2", "link 1:0", "link 1:1", "destroy 1:2", "destroy 1:1",
          "destroy 1:0", "destroyed own"}},
        {"on CreationCompleteMessage",
         {"build 1:0", "build 1:1", "build 1:2", "link 1:0", "link 1:1", "link 1:2", "complete own",
          "destroy 1:2", "destroy 1:1", "destroy 1:0", "destroyed own"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        ResourceList* list = LoadTable(3);
        // Type 10002 is built by second, so the hooks set on first do not fire for this table.
        ResourceList* next = Load(ResourceImageBuilder().AddValue(10002, 0));
        proxy.SetList(list);
        auto destroyAtEntry1 = [&](const ResourceConstruction& construction) {
            if ((construction.key & 0xFFFF) == 1) {
                manager->DestroyResources(list, &proxy);
            }
        };
        const std::string what = c.what;
        // Clears the hooks of the previous case, which refer to locals of that pass through the
        // loop.
        first.onConstruct = nullptr;
        first.onLink = nullptr;
        if (what == "by a factory") {
            first.onConstruct = destroyAtEntry1;
        } else if (what == "by a Link") {
            first.onLink = destroyAtEntry1;
        }
        proxy.onMessage = [&](uint32_t message) {
            // The destruction started here sends its own message to this same hook, so the check
            // on the message keeps it from calling itself again.
            if (what == "on CreationCompleteMessage" && message == CreationCompleteMessage) {
                manager->DestroyResources(list, &proxy);
            }
        };
        manager->QueueCreation(list, 1, &proxy, 0);
        manager->QueueCreation(next, 2, &proxy, 0);
        Update();
        EXPECT_THAT(log, ElementsAreArray(c.log));
        for (ResourceSlot& slot : list->Slots()) {
            EXPECT_FALSE(slot.IsConstructed());
        }
        log.clear();
        proxy.onMessage = nullptr;
        Update();
        // The proxy still holds the destroyed list, hence "other" for the next table.
        EXPECT_THAT(log, ElementsAre("build 2:0", "link 2:0", "complete other"));
        EXPECT_TRUE(next->GetSlot(0)->IsConstructed());
        manager->DestroyResources(next, nullptr);
    }
    // The hooks capture loop locals by reference and must not remain set after the loop.
    first.onConstruct = nullptr;
    first.onLink = nullptr;
}

// ---- Reference resolution ------------------------------------------------------------------------------

TEST_F(ResourceManagerTest, ReferencesResolveThroughTheScopeTree) {
    FakeScopeProxy parent(log);
    FakeScopeProxy child(log, &parent);
    ResourceList* parentList = LoadTable(6);
    ResourceImageBuilder childImage;
    // Child entries 0 to 4 hold 200 to 204. Entry 5 becomes an OtherObject, and entry 6 stays
    // unbuilt but keeps a readable record.
    for (uint32_t i = 0; i < 5; ++i) {
        childImage.AddValue(10000, 200 + i);
    }
    childImage.AddValue(10003, 0).AddValue(12345, 0x52415744);
    ResourceList* childList = Load(childImage);
    parent.SetList(parentList);
    child.SetList(childList);
    manager->QueueCreation(parentList, 1, &parent, 0);
    manager->QueueCreation(childList, 2, &child, 0);
    // One update for each of the two queued tables.
    Update();
    Update();

    struct Case {
        const char* what;
        uint32_t reference;
        uint32_t value; // 0: no TestObject
        size_t traceLines;
    };
    // 0xAB000004 has zero in bits 16-23, so it stays in the child and reads 204. 0x00020001 climbs
    // two levels, but the child has only one parent above it.
    const Case cases[] = {
        {"the parent's entry 5", 0x00010005, 105, 0},
        {"the own entry 4, bits 24-31 ignored", 0xAB000004, 204, 0},
        {"entry 0 of the own scope", 0x00000000, 200, 0},
        {"an entry of another class", 0x00000005, 0, 1},
        {"an unbuilt entry", 0x00000006, 0, 1},
        {"an index past the table", 0x00000007, 0, 1},
        {"a climb above the root", 0x00020001, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::TraceCapture trace;
        TestObject* object = ResolveAs<TestObject>(&child, c.reference, "test");
        // Zero can stand for "no object" because the values in these tables start at 100.
        EXPECT_EQ(object ? object->value : 0u, c.value);
        EXPECT_EQ(Lines(trace.Text()), c.traceLines);
    }

    // Without a class to check, the lookup accepts entry 5, which ResolveAs<TestObject> refuses
    // above.
    EXPECT_NE(ResolveObject(&child, 5, "test"), nullptr);
    platform::TraceCapture trace;
    // Raw data can be read from an entry that was never built, since its record view exists from
    // loading on.
    EXPECT_EQ(ResolveData(&child, 6, "test").U32(0), 0x52415744u);
    EXPECT_TRUE(ResolveData(&child, 9, "test").empty());
    EXPECT_EQ(ResolveObject(nullptr, 0, "test"), nullptr);
    // One line each for the index past the table and the null resolver.
    EXPECT_EQ(Lines(trace.Text()), 2u);
}

} // namespace
