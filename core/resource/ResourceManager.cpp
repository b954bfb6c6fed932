/*
 * Builds queued resource tables and takes them down again. ConstructionStep runs one job whole:
 * OfferEntry for the entries, Link for the built objects, then the completion message. A factory
 * or a Link may lead back into DestroyResources, so the step compares currentSerial_ with the
 * value it started from after each entry offered and each object linked, and stops when
 * DropCurrent has changed it.
 */
#include "core/resource/ResourceManager.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/ResourceFactory.h"
#include "core/resource/ResourceList.h"
#include "core/scope/ScopeProxy.h"
#include "foundation/util/Trace.h"

#include <memory>

namespace {

IRVComponentServer* SystemServer() {
    return GetInterfaceAs<IRVComponentServer>(SystemServerId, IRVComponentServerId);
}

uintptr_t ListParameter(ResourceList* list) {
    return reinterpret_cast<uintptr_t>(list);
}

} // namespace

CResourceManager::CResourceManager() {
    if (IRVComponentServer* server = SystemServer()) {
        server->Register(this, 0);
    }
}

CResourceManager::~CResourceManager() {
    if (IRVComponentServer* server = SystemServer()) {
        server->Unregister(this);
    }
    // Jobs still waiting go without any message to their requesters, and objects already built
    // stay in their tables; DestroyResources is what ends those.
    DeleteAllNodes(queue_);
}

int32_t CResourceManager::QueryInterface(uint32_t interfaceId, void** out) {
    return AnswerInterface(interfaceId, out, static_cast<IRVResourceManager*>(this),
                           {IRVUnknownId, IRVClientId, IRVResourceManagerId});
}

uintptr_t CResourceManager::Receive(IRVUnknown*, uint32_t message, uintptr_t, uintptr_t) {
    if (message == UpdateMessage) {
        ConstructionStep();
    }
    return 0;
}

void CResourceManager::QueueCreation(ResourceList* list, uint32_t scopeId, IRVClient* requester,
                                     uintptr_t context) {
    // A null list is ignored silently, so its requester gets no CreationCompleteMessage.
    if (list) {
        queue_.Insert(new CCreationQueElement({list, context, requester, scopeId}), 0);
    }
}

void CResourceManager::ConstructionStep() {
    if (!current_) {
        CElement* first = queue_.GetFirst();
        if (!first) {
            return;
        }
        queue_.Remove(first);
        current_.reset(static_cast<CCreationQueElement*>(first));
    }
    // Copied by value, because DropCurrent deletes the element while this step still uses the job.
    // The serial is taken before any outside call, so a drop during the step shows.
    const Creation job = current_->creation;
    const uint64_t serial = currentSerial_;
    IRVScopeProxy* resolver = QueryAs<IRVScopeProxy>(job.requester, IRVScopeProxyId);

    // Every entry is offered before any object is linked, so the Link of entry 0 can already find
    // the object of entry 5.
    for (size_t index = 0; index < job.list->GetCount(); ++index) {
        OfferEntry(job, resolver, index, serial);
        // Returns before the loop condition reads job.list again, since the list may be gone once
        // its resources were destroyed.
        if (Dropped(serial)) {
            return;
        }
    }
    for (size_t index = 0; index < job.list->GetCount(); ++index) {
        ResourceSlot* slot = job.list->GetSlot(index);
        if (slot->IsConstructed()) {
            slot->object->Link(MakeConstruction(job, resolver, index));
            if (Dropped(serial)) {
                return;
            }
        }
    }

    // The element goes before the requester hears of it, so a DestroyResources from its handler finds
    // nothing current.
    DropCurrent();
    if (job.requester) {
        job.requester->Receive(this, CreationCompleteMessage, ListParameter(job.list), 0);
    }
}

void CResourceManager::OfferEntry(const Creation& job, IRVScopeProxy* resolver, size_t index,
                                  uint64_t serial) {
    const ResourceConstruction construction = MakeConstruction(job, resolver, index);
    for (size_t position = 0; position < GetResourceFactoryCount(); ++position) {
        CResourceObject* built = nullptr;
        // A nonzero answer claims the entry even when nothing was built, and later factories are
        // not asked. An entry that no factory claims stays unconstructed without a trace.
        if (!GetResourceFactory(position)->Construct(construction, built)) {
            continue;
        }
        if (Dropped(serial)) {
            // The table was destroyed while this entry was built: the object has no table to live in.
            if (built) {
                // The object lies in arena memory, so its destructor is run directly instead of
                // through delete.
                std::destroy_at(built);
            }
        } else if (built) {
            ResourceSlot* slot = job.list->GetSlot(index);
            slot->object = built;
            slot->flags |= 1;
        } else {
            TraceFormat("CResourceManager: scope 0x%04X entry %u type %d not built\n", job.scopeId,
                        static_cast<unsigned>(index), construction.typeCode);
        }
        return;
    }
}

// Needs an index below the list's count, as the slot is used unchecked. Both passes call it, so
// Link gets the same record, key and context that Construct got.
ResourceConstruction CResourceManager::MakeConstruction(const Creation& job, IRVScopeProxy* resolver,
                                                        size_t index) {
    const ResourceSlot* slot = job.list->GetSlot(index);
    return ResourceConstruction{slot->record,      slot->typeCode,
                                job.requester,     resolver,
                                job.context,       MakeResourceKey(job.scopeId, static_cast<uint32_t>(index)),
                                &job.list->Arena()};
}

// Counting up, rather than comparing list pointers, also catches a list that is destroyed and
// queued again during the same step.
void CResourceManager::DropCurrent() {
    current_.reset();
    ++currentSerial_;
}

uintptr_t CResourceManager::DestroyResources(ResourceList* list, IRVClient* requester) {
    if (list) {
        // The decrement sits in the test, so three slots are visited as 2, 1, 0 and an empty list
        // is not entered.
        for (size_t index = list->GetCount(); index-- > 0;) {
            ResourceSlot* slot = list->GetSlot(index);
            if (!slot->IsConstructed()) {
                continue;
            }
            CResourceObject* object = slot->object;
            // The slot is cleared before the destructor runs, so code reached from there sees an
            // unbuilt entry, and a nested DestroyResources does not destroy the object twice.
            slot->object = nullptr;
            slot->flags &= ~1u;
            std::destroy_at(object);
        }
    }
    // This is what stops a step still running on this list: if it started at serial 7, it finds 8
    // when control returns to it.
    if (current_ && current_->creation.list == list) {
        DropCurrent();
    }
    // A list may have been queued more than once, so the whole queue is searched; next is saved
    // because the node may be deleted.
    for (CElement* node = queue_.GetFirst(); node;) {
        CElement* next = node->next;
        if (static_cast<CCreationQueElement*>(node)->creation.list == list) {
            queue_.Remove(node);
            delete node;
        }
        node = next;
    }
    // A null list matches no job, as QueueCreation refuses one, but a requester is still told,
    // with 0 as p1.
    if (!requester) {
        return 0;
    }
    return requester->Receive(this, ResourcesDestroyedMessage, ListParameter(list), 0);
}
