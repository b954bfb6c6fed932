/*
 * Keeps registered components in a fixed table, starts them in rising priority order and deletes
 * them in falling order. Components registered before InitializeComponents wait for it; once it
 * has finished, RegisterComponent starts a new entry at once. GetInterface looks in the table
 * first and turns to the component registry only for ids the table does not hold.
 */
#include "core/component/ComponentTable.h"

#include "core/component/ComponentRegistry.h"
#include "core/component/Ids.h"
#include "foundation/util/Trace.h"

#include <array>

namespace {

struct ComponentTable {
    std::array<ComponentTableEntry, kComponentTableCapacity> entries{};
    size_t count = 0;
    bool started = false;
};

ComponentTable& Table() {
    static ComponentTable table;
    return table;
}

void Start(ComponentTableEntry& entry) {
    // Set before the message goes out, so that code run from Receive already finds the entry
    // initialised.
    entry.initialised = 1;
    if (entry.instance) {
        entry.instance->Receive(nullptr, SystemStartMessage, 0, 0);
    }
}

} // namespace

void RegisterComponent(uint32_t componentId, IRVClient* instance, uint8_t initPriority) {
    ComponentTable& table = Table();
    if (table.count == table.entries.size()) {
        TraceFormat("RegisterComponent: table full, component 0x%08X refused\n", componentId);
        return;
    }
    ComponentTableEntry& entry = table.entries[table.count++];
    // The table now owns the instance, and ShutdownComponents deletes it.
    entry = {componentId, instance, initPriority, 0};
    if (table.started) {
        Start(entry);
    }
}

void InitializeComponents() {
    ComponentTable& table = Table();
    for (unsigned priority = 0; priority <= kHighestInitPriority; ++priority) {
        for (size_t i = 0; i < table.count; ++i) {
            ComponentTableEntry& entry = table.entries[i];
            if (!entry.initialised && entry.initPriority == priority) {
                Start(entry);
            }
        }
    }
    table.started = true;
}

void ShutdownComponents() {
    ComponentTable& table = Table();
    // Signed, because an unsigned counter never drops below 0 and the loop would not end. Within a
    // priority, table order holds both ways: A(0), B(1), C(1) start as A, B, C and are deleted as
    // B, C, A.
    for (int priority = kHighestInitPriority; priority >= 0; --priority) {
        for (size_t i = 0; i < table.count; ++i) {
            ComponentTableEntry& entry = table.entries[i];
            if (entry.initialised && entry.initPriority == priority) {
                // The entry stays, without its instance: later look-ups (a destructor asking for a server
                // that is already gone) get null instead of a deleted object.
                IRVClient* instance = entry.instance;
                entry.instance = nullptr;
                entry.initialised = 0;
                delete instance;
            }
        }
    }
}

void* GetInterface(uint32_t componentId, uint32_t interfaceId, uintptr_t outer) {
    ComponentTable& table = Table();
    void* out = nullptr;
    for (size_t i = 0; i < table.count; ++i) {
        ComponentTableEntry& entry = table.entries[i];
        // The first entry with the id decides: if it has no instance or lacks the interface, the
        // answer is null and the registry is not asked.
        if (entry.componentId == componentId) {
            if (!entry.instance || !entry.instance->QueryInterface(interfaceId, &out)) {
                return nullptr;
            }
            return out;
        }
    }
    IRVUnknown* created = CComponentRegistry::Instance().Create(componentId, outer);
    if (!created || !created->QueryInterface(interfaceId, &out)) {
        return nullptr;
    }
    return out;
}

size_t GetComponentCount() {
    return Table().count;
}

const ComponentTableEntry& GetComponentEntry(size_t index) {
    return Table().entries.at(index);
}

// Forgets the entries without deleting their instances, and clears started so that new
// registrations wait for InitializeComponents again.
void ResetComponentTable() {
    Table() = ComponentTable{};
}
