#pragma once

#include "core/app/SystemServer.h"
#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/io/DeviceControl.h"
#include "core/io/Location.h"
#include "core/resource/Resolve.h"
#include "core/resource/ResourceManager.h"
#include "core/scope/ScopeManager.h"
#include "core/scope/ScopeMessages.h"
#include "core/scope/ScopeProxy.h"
#include "core/scope/ScopeRegistrar.h"
#include "core/stream/ScopeImage.h"
#include "foundation/util/ObjectArena.h"
#include "tests/core/FreshEngine.h"
#include "tests/support/TempFolder.h"
#include "tools/archive/ArchiveWriter.h"

#include <functional>
#include <string>
#include <vector>

namespace scope_test {

using Log = std::vector<std::string>;
using archive::Bytes;

inline constexpr int16_t TestObjectTypeId = 10000;
inline constexpr uint32_t kNoReference = 0xFFFFFFFF;

// A test object record: {u32 tag, u32 stored reference (kNoReference: none)}.
inline archive::RecordBuilder TestObjectRecord(uint32_t tag, uint32_t reference = kNoReference) {
    archive::RecordBuilder record;
    record.U32(tag).U32(reference);
    return record;
}

inline uint32_t Ref(uint16_t index, uint8_t levels = 0) {
    return archive::Reference{index, levels}.Encode();
}

// Logs "link <tag> -> <tag of the referenced test object, or none>" and "destroy <tag>".
class TestObject : public CResourceObject {
public:
    TestObject(Log& log, uint32_t tag, uint32_t reference) : log_(log), tag_(tag), reference_(reference) {}
    ~TestObject() override { log_.push_back("destroy " + std::to_string(tag_)); }

    void Link(const ResourceConstruction& construction) override {
        if (reference_ == kNoReference) {
            return;
        }
        TestObject* other = ResolveAs<TestObject>(construction.resolver, reference_, "TestObject");
        log_.push_back("link " + std::to_string(tag_) + " -> " +
                       (other ? std::to_string(other->tag_) : "none"));
    }

    uint32_t GetTag() const { return tag_; }

private:
    Log& log_;
    uint32_t tag_;
    uint32_t reference_;
};

class TestObjectFactory : public IRVResourceFactory {
public:
    explicit TestObjectFactory(Log& log) : log_(log) {}

    int32_t Construct(const ResourceConstruction& c, CResourceObject*& built) override {
        if (c.typeCode != TestObjectTypeId) {
            return 0;
        }
        if (c.record.Has(0, 8)) {
            built = c.arena->New<TestObject>(log_, c.record.U32(0), c.record.U32(4));
        }
        return 1;
    }

private:
    Log& log_;
};

// Logs the scope manager's broadcasts by name; scope ids follow the activation messages.
class ScopeListener : public CAbsClient {
public:
    explicit ScopeListener(Log& log) : log_(log) {}

    uintptr_t Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) override {
        switch (message) {
        case ScopeActivatedMessage:
            log_.push_back("activated " + std::to_string(p1));
            break;
        case ScopeDeactivatedMessage:
            log_.push_back("deactivated " + std::to_string(p1));
            break;
        case SceneCreatedMessage:
            log_.push_back("scene created");
            break;
        case SceneEnteredMessage:
            log_.push_back("scene entered");
            break;
        case SceneActiveMessage:
            log_.push_back("scene active");
            break;
        case SceneReleasedMessage:
            log_.push_back("scene released");
            break;
        case ScopeCheckpointSaveMessage:
            log_.push_back("checkpoint save");
            break;
        case ScopeCheckpointRestoreMessage:
            log_.push_back("checkpoint restore");
            break;
        default:
            break;
        }
        if (onReceive) {
            onReceive(message);
        }
        return 0;
    }

    std::function<void(uint32_t message)> onReceive;

private:
    Log& log_;
};

// Asks the scope manager for loads and logs "loaded <request id> <image size>" or "failed <request id>".
class LoadClient : public CAbsClient {
public:
    explicit LoadClient(Log& log) : log_(log) {}

    uintptr_t Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t p2) override {
        if (message == ScopeLoadedMessage) {
            const auto* image = reinterpret_cast<const ScopeImage*>(p1);
            log_.push_back("loaded " + std::to_string(p2) + " " + std::to_string(image->size));
            bytes.assign(image->data, image->data + image->size);
        } else if (message == ScopeLoadFailedMessage) {
            log_.push_back("failed " + std::to_string(p2));
        }
        return 0;
    }

    uint32_t Request(IRVScopeManager* scopes, IRVLocation* location, uint32_t offset,
                     uint8_t* buffer = nullptr, uint32_t size = 0) {
        ScopeLoadRequest request{location, offset, buffer, size};
        return static_cast<uint32_t>(
            scopes->Receive(this, ScopeLoadRequestMessage, reinterpret_cast<uintptr_t>(&request), 0));
    }

    Bytes bytes;

private:
    Log& log_;
};

// A started engine of system server, device control, resource manager and scope manager, with the test
// object factory ahead of the scope library's factory, a temporary installation folder and a listener
// registered with the scope manager. Frames are UpdateMessages through the system server. The scope tree
// left at the end is released and destroyed before the components shut down.
class ScopeEngine : public FreshEngine {
protected:
    ScopeEngine() {
        SetLocationFolder(folder.Path());
        server = new CSystemServer;
        RegisterComponent(SystemServerId, server, 0);
        devices = new CRVDeviceControl(nullptr);
        RegisterComponent(DeviceControlId, devices, 2);
        RegisterComponent(ResourceManagerId, new CResourceManager, 3);
        AddResourceFactory(&objects);
        RegisterScopeLibrary();
        InitializeComponents();
        scopes = GetInterfaceAs<IRVScopeManager>(ScopeManagerId, IRVScopeManagerId);
        scopes->Register(&listener, 0);
    }

    ~ScopeEngine() override {
        if (IRVScopeProxy* root = scopes->GetRoot()) {
            root->Release();
            for (int frame = 0; frame < 500 && root->GetState() != ScopeDead; ++frame) {
                Frame();
            }
            EXPECT_EQ(root->GetState(), ScopeDead) << "the scope tree never finished its release";
            scopes->DestroyProxy(root);
            scopes->SetRoot(nullptr);
        }
        ShutdownComponents();
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            server->Receive(nullptr, UpdateMessage, 0, 0);
        }
    }

    // Runs frames until the condition holds; the frames run, or limit + 1 when it never held.
    int RunUntil(const std::function<bool()>& condition, int limit = 200) {
        for (int frames = 0; frames <= limit; ++frames) {
            if (condition()) {
                return frames;
            }
            Frame();
        }
        return limit + 1;
    }

    IRVLocation* WriteArchive(const archive::ArchiveWriter& writer, const std::string& name = "Varn5.cd") {
        const Bytes bytes = writer.Build();
        folder.Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        IRVLocation* location = OpenLocation(name.c_str());
        EXPECT_NE(location, nullptr);
        return location;
    }

    // The log without the lines of other kinds: only lines that start with one of the prefixes.
    Log Filtered(std::initializer_list<std::string> prefixes) const {
        Log kept;
        for (const std::string& line : log) {
            for (const std::string& prefix : prefixes) {
                if (line.rfind(prefix, 0) == 0) {
                    kept.push_back(line);
                    break;
                }
            }
        }
        return kept;
    }

    testing_support::TempFolder folder;
    Log log;
    TestObjectFactory objects{log};
    ScopeListener listener{log};
    CSystemServer* server = nullptr;
    CRVDeviceControl* devices = nullptr;
    IRVScopeManager* scopes = nullptr;
};

} // namespace scope_test
