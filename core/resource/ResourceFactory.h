#pragma once

#include "core/resource/ResourceObject.h"

#include <cstddef>

// Builds the resource entries of the type codes it knows.
class IRVResourceFactory {
public:
    virtual ~IRVResourceFactory() = default;
    // Nonzero when the factory knows the type code. It then builds the object (in the construction's arena)
    // and returns it through built; a record that fails its checks leaves built null, is traced by the
    // factory, and stays unconstructed.
    virtual int32_t Construct(const ResourceConstruction& construction, CResourceObject*& built) = 0;
};

inline constexpr size_t kResourceFactoryCapacity = 10;

// Appends a factory to the process-wide list, asked in this order for every entry; an eleventh is refused
// with a trace.
void AddResourceFactory(IRVResourceFactory* factory);
size_t GetResourceFactoryCount();
IRVResourceFactory* GetResourceFactory(size_t index);
// Empties the list (nothing is deleted), so a test can build a fresh engine in-process.
void ResetResourceFactories();
