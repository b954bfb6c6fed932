#pragma once

#include "core/component/Interfaces.h"
#include "core/component/ListControl.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class IRVScopeProxy;
class ResourceList;
struct ResourceConstruction;

// Sent by the resource manager to a list's requester; p1 is the ResourceList.
inline constexpr uint32_t CreationCompleteMessage = 0x10A1301;
inline constexpr uint32_t ResourcesDestroyedMessage = 0x10A1302;

// Builds the resource tables of loaded scope images, one table per UpdateMessage, and destroys them again.
class IRVResourceManager : public IRVClient {
public:
    // Queues a table for construction; tables are built in the order queued, each once.
    virtual void QueueCreation(ResourceList* list, uint32_t scopeId, IRVClient* requester,
                               uintptr_t context) = 0;
    // Destroys the table's built objects (last entry first), drops its pending construction and returns the
    // requester's answer to ResourcesDestroyedMessage.
    virtual uintptr_t DestroyResources(ResourceList* list, IRVClient* requester) = 0;
};

// The resource manager. One UpdateMessage builds one queued table in two steps: every entry is offered to
// the resource factories in their order, then every built object is linked in table order; then the
// requester gets CreationCompleteMessage. A table destroyed while it is being built (by a Link, or a factory)
// stops there: nothing more is built or linked and no CreationCompleteMessage follows.
class CResourceManager : public IRVResourceManager {
public:
    CResourceManager();
    ~CResourceManager() override;
    CResourceManager(const CResourceManager&) = delete;
    CResourceManager& operator=(const CResourceManager&) = delete;

    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    void QueueCreation(ResourceList* list, uint32_t scopeId, IRVClient* requester,
                       uintptr_t context) override;
    uintptr_t DestroyResources(ResourceList* list, IRVClient* requester) override;

private:
    struct Creation {
        ResourceList* list;
        uintptr_t context;
        IRVClient* requester;
        uint32_t scopeId;
    };

    class CCreationQueElement : public CElement {
    public:
        explicit CCreationQueElement(const Creation& c) : creation(c) {}
        Creation creation;
    };

    void ConstructionStep();
    void OfferEntry(const Creation& job, IRVScopeProxy* resolver, size_t index, uint64_t serial);
    static ResourceConstruction MakeConstruction(const Creation& job, IRVScopeProxy* resolver, size_t index);
    void DropCurrent();
    bool Dropped(uint64_t serial) const { return currentSerial_ != serial; }

    CListControl queue_;
    std::unique_ptr<CCreationQueElement> current_;
    // Changes whenever the current element goes, so a step notices that its table was destroyed meanwhile.
    uint64_t currentSerial_ = 0;
};
