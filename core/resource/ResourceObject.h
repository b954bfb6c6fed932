#pragma once

#include "foundation/util/ByteView.h"

#include <cstdint>

class IRVScopeProxy;
class IRVClient;

// ResourceKey: (scope id << 16) + entry index, the persistent identity of a built object.
inline constexpr uint32_t MakeResourceKey(uint32_t scopeId, uint32_t index) {
    return (scopeId << 16) + index;
}

// What a factory gets to build one resource entry.
struct ResourceConstruction {
    ByteView record;          // from the entry's offset to the end of the image
    int16_t typeCode;         // the entry's type code
    IRVClient* requester;     // the scope proxy that loaded the image
    IRVScopeProxy* resolver;  // the same proxy as reference resolver; null when the requester is none
    uintptr_t context;        // the scope image's header object
    uint32_t key;             // ResourceKey of the entry
    class ObjectArena* arena; // the owning scope's object arena
};

// Base of every class built from scene data. Building happens in two steps inside one construction step:
// the factory constructs the object, whose constructor only copies the record's stored fields; then, in
// table order, Link does the rest (resolving references, registering with servers, sending messages), so
// references to later entries meet live objects. Destruction runs in reverse entry order.
class CResourceObject {
public:
    virtual ~CResourceObject() = default;
    virtual void Link(const ResourceConstruction& construction) { (void)construction; }
};
