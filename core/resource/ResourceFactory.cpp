/*
 * Keeps a fixed-size, process-wide array of factory pointers in the order they were added. Entries
 * below count are in use and non-null, and callers walk them by index. The list owns none of them,
 * so a factory has to stay alive while it is listed.
 */
#include "core/resource/ResourceFactory.h"

#include "foundation/util/Trace.h"

#include <array>

namespace {

struct ResourceFactoryList {
    std::array<IRVResourceFactory*, kResourceFactoryCapacity> factories{};
    size_t count = 0;
};

ResourceFactoryList& Factories() {
    static ResourceFactoryList list;
    return list;
}

} // namespace

void AddResourceFactory(IRVResourceFactory* factory) {
    ResourceFactoryList& list = Factories();
    if (!factory) {
        return;
    }
    if (list.count == list.factories.size()) {
        Trace("AddResourceFactory: factory list full, factory refused\n");
        return;
    }
    list.factories[list.count++] = factory;
}

size_t GetResourceFactoryCount() {
    return Factories().count;
}

IRVResourceFactory* GetResourceFactory(size_t index) {
    const ResourceFactoryList& list = Factories();
    return index < list.count ? list.factories[index] : nullptr;
}

void ResetResourceFactories() {
    Factories() = ResourceFactoryList{};
}
