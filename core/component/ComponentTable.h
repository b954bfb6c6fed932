#pragma once

#include "core/component/Interfaces.h"

#include <cstddef>
#include <cstdint>

struct ComponentTableEntry {
    uint32_t componentId;
    IRVClient* instance;
    uint8_t initPriority;
    uint32_t initialised;
};

inline constexpr size_t kComponentTableCapacity = 20;
inline constexpr uint8_t kHighestInitPriority = 20;

// Appends a component; once the table has been started the component is initialised at once. A registration
// past the table's capacity is refused with a trace.
void RegisterComponent(uint32_t componentId, IRVClient* instance, uint8_t initPriority);

// Sends SystemStartMessage to every entry in ascending priority, table order within a priority.
void InitializeComponents();

// Deletes every initialised entry in descending priority, table order within a priority.
void ShutdownComponents();

// The interface of a table component, or of one the root registry creates; null when neither knows it.
void* GetInterface(uint32_t componentId, uint32_t interfaceId, uintptr_t outer = 0);

template <typename T>
T* GetInterfaceAs(uint32_t componentId, uint32_t interfaceId) {
    return static_cast<T*>(GetInterface(componentId, interfaceId, 0));
}

// Read access for diagnostics and tests.
size_t GetComponentCount();
const ComponentTableEntry& GetComponentEntry(size_t index);

// Empties the table without deleting anything, so a test can build a fresh engine in-process.
void ResetComponentTable();
