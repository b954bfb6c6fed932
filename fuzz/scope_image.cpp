// Arbitrary bytes as a scope image. The first byte picks the kind of the scope that receives the rest (root,
// scene or segment); the image goes through header building, resource-table loading and construction, with
// a test factory whose objects resolve the reference stored in their record; then the scope is released and
// destroyed.
#include "core/component/ComponentTable.h"
#include "core/component/EngineReset.h"
#include "core/component/Ids.h"
#include "core/io/Location.h"
#include "core/resource/Resolve.h"
#include "core/resource/ResourceFactory.h"
#include "core/resource/ResourceManager.h"
#include "core/scope/ScopeManager.h"
#include "core/scope/ScopeMessages.h"
#include "core/scope/ScopeProxy.h"
#include "core/scope/ScopeResourceFactory.h"
#include "core/stream/ScopeImage.h"
#include "foundation/util/ObjectArena.h"

#include <cstring>
#include <memory>

namespace {

class FuzzObject : public CResourceObject {
public:
    explicit FuzzObject(uint32_t reference) : reference_(reference) {}

    void Link(const ResourceConstruction& construction) override {
        ResolveAs<FuzzObject>(construction.resolver, reference_, "FuzzObject");
        ResolveData(construction.resolver, reference_, "FuzzObject");
    }

private:
    uint32_t reference_;
};

class FuzzFactory : public IRVResourceFactory {
public:
    int32_t Construct(const ResourceConstruction& construction, CResourceObject*& built) override {
        if (construction.typeCode != 10000) {
            return 0;
        }
        if (construction.record.Has(0, 4)) {
            built = construction.arena->New<FuzzObject>(construction.record.U32(0));
        }
        return 1;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    ResetEngine();
    static FuzzFactory objects;
    static CResourceFactory scopeObjects;
    AddResourceFactory(&objects);
    AddResourceFactory(&scopeObjects);
    auto resources = std::make_unique<CResourceManager>();
    RegisterComponent(ResourceManagerId, resources.get(), 3);
    CScopeManager scopes;
    scopes.Receive(nullptr, SystemStartMessage, 0, 0);
    scopes.SetStartSegment(data[0] >> 4);

    CPcLocation location(LocationName{}, nullptr);
    scopes.CreateScope(nullptr, &location, 0, SystemScopeKind + data[0] % 3);
    IRVScopeProxy* root = scopes.GetRoot();

    auto block = std::make_unique<uint8_t[]>(size - 1);
    std::memcpy(block.get(), data + 1, size - 1);
    ScopeImage image{block.get(), static_cast<uint32_t>(size - 1), std::move(block)};
    // A fresh scope manager gives its first request the id 1.
    root->Receive(&scopes, ScopeLoadedMessage, reinterpret_cast<uintptr_t>(&image), 1);
    resources->Receive(nullptr, UpdateMessage, 0, 0);
    for (int frame = 0; frame < 3; ++frame) {
        scopes.Receive(nullptr, UpdateMessage, 0, 0);
    }

    root->Release();
    for (int frame = 0; frame < 100 && root->GetState() != ScopeDead; ++frame) {
        scopes.Receive(nullptr, UpdateMessage, 0, 0);
    }
    if (root->GetState() != ScopeDead) {
        __builtin_trap();
    }
    scopes.DestroyProxy(root);
    ResetEngine();
    return 0;
}
