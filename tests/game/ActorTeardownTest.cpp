/*
 * Loads a scope with two scheduled objects, then releases it and checks that neither object hears
 * a message while it is torn down. The factory builds each object in the scope's arena, the
 * object's Link registers it with the actor manager, and messages and destructor calls go into one
 * log that the fixture owns. The test compares that log twice: once while the scope runs, once
 * after its proxy is gone.
 */
#include "core/resource/ResourceFactory.h"
#include "core/scope/ScopeProxy.h"
#include "foundation/util/ObjectArena.h"
#include "tests/game/GameFixture.h"
#include "tools/archive/GameActorRecords.h"
#include "tools/archive/ScopeImageBuilder.h"

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

constexpr int16_t kScheduledTypeId = 9100;

// A scheduled object built from scene data: copies its stored window, registers in Link, logs its messages
// and its destruction. Its destructor does not unregister: the node leaves the manager by itself.
class ScheduledObject final : public CAbsClient, public CResourceObject {
public:
    // The low 16 bits of the key become the tag, which is how the two scene records show up as "0"
    // and "1" in the log.
    ScheduledObject(Log& log, ByteView record, uint32_t key) : log_(log), tag_(std::to_string(key & 0xFFFF)) {
        info.ReadStoredWindow(record);
    }
    ~ScheduledObject() override { log_.push_back("destroy " + tag_); }

    void Link(const ResourceConstruction&) override {
        if (auto* actors = GetInterfaceAs<IRVActorManager>(ActorManagerId, IRVActorManagerId)) {
            // Hands over the address of the member, so the stored window must already be read; the
            // constructor has done that.
            actors->Register(this, &info);
        }
    }

    uintptr_t Receive(IRVUnknown*, uint32_t message, uintptr_t, uintptr_t) override {
        if (message == ActorWakeMessage || message == ActorActivateMessage ||
            message == ActorDeactivateMessage || message == ActorUpdateMessage) {
            log_.push_back("message " + tag_);
        }
        return 0;
    }

    CActorManagerClientInfo info;

private:
    Log& log_;
    std::string tag_;
};

class ScheduledFactory final : public IRVResourceFactory {
public:
    explicit ScheduledFactory(Log& log) : log_(log) {}
    int32_t Construct(const ResourceConstruction& c, CResourceObject*& built) override {
        if (c.typeCode != kScheduledTypeId) {
            // Leaves built untouched for a type code that is not its own.
            return 0;
        }
        built = c.arena->New<ScheduledObject>(log_, c.record, c.key);
        return 1;
    }

private:
    Log& log_;
};

class ActorTeardownTest : public GameFixture {
protected:
    Log log;
    ScheduledFactory factory{log};
};

TEST_F(ActorTeardownTest, ReleasingAScopeSendsNothingIntoItsDestroyedObjects) {
    archive::ArchiveWriter writer;
    archive::ScopeImageBuilder root(1);
    // One object active at every track time, one waiting for a later window.
    for (int32_t start : {0, 900}) {
        archive::RecordBuilder record;
        archive::ClientInfoNode(record, start, 1000);
        root.AddRecord(kScheduledTypeId, record);
    }
    writer.Place(0, archive::StreamBuilder().AddScopeImage(root.Build()));
    WriteArchive(writer);
    AddResourceFactory(&factory);
    engine.Config().startGame = StartGameWorld;
    StartEngine();
    IRVScopeManager* scopes = Scopes();
    IRVScopeProxy* proxy = scopes->GetRoot();
    ASSERT_NE(proxy, nullptr);
    for (int frame = 0; frame < 20 && proxy->GetState() != ScopeActive; ++frame) {
        Frames(1);
    }
    ASSERT_EQ(proxy->GetState(), ScopeActive);
    SendScene(Actors(), SceneActiveMessage);
    Frames(2);
    // All four entries come from object 0; object 1 starts at 900, which these frames do not
    // reach.
    EXPECT_EQ(log, (Log{"message 0", "message 0", "message 0", "message 0"}));

    log.clear();
    proxy->Release();
    for (int frame = 0; frame < 500 && proxy->GetState() != ScopeDead; ++frame) {
        Frames(1);
    }
    ASSERT_EQ(proxy->GetState(), ScopeDead);
    scopes->DestroyProxy(proxy);
    // The proxy has just been destroyed, so the root must be cleared before more frames run.
    scopes->SetRoot(nullptr);
    Frames(3);
    // Destruction runs in reverse order of building. Comparing the whole log also rules out any
    // "message" entry before, between or after the two.
    EXPECT_EQ(log, (Log{"destroy 1", "destroy 0"}));
}

} // namespace
