/*
 * Resolves a component id by asking a list of factories until one gives an object. The root
 * registry answers for its own id first and passes other requests on to that search. The list
 * nodes are owned but the factories behind them are not, so a factory has to be removed before it
 * is destroyed.
 */
#include "core/component/ComponentRegistry.h"

#include "core/component/Ids.h"

int32_t CAbsFactory::QueryInterface(uint32_t interfaceId, void** out) {
    return AnswerInterface(interfaceId, out, static_cast<IRVFactory*>(this),
                           {IRVUnknownId, IRVClientId, IRVFactoryId});
}

uintptr_t CAbsFactory::Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) {
    return 0;
}

IRVUnknown* CAbsFactory::Create(uint32_t, uintptr_t) {
    return nullptr;
}

CAbsRegistry::~CAbsRegistry() {
    RemoveAll();
}

int32_t CAbsRegistry::QueryInterface(uint32_t interfaceId, void** out) {
    return AnswerInterface(interfaceId, out, static_cast<IRVRegistry*>(this),
                           {IRVUnknownId, IRVClientId, IRVFactoryId, IRVRegistryId});
}

uintptr_t CAbsRegistry::Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) {
    return 0;
}

IRVUnknown* CAbsRegistry::Create(uint32_t componentId, uintptr_t outer) {
    IRVUnknown* created = nullptr;
    ForEachNode<CFactoryListElement>(factories_, [&](CFactoryListElement* node) {
        // The callback has no way to end the walk, so this test keeps later factories from being
        // asked, and from replacing the object, once one has answered.
        if (!created) {
            created = node->factory->Create(componentId, outer);
        }
    });
    return created;
}

// A null factory is ignored; one added twice gets two nodes, and RemoveFactory drops one per call.
void CAbsRegistry::AddFactory(IRVFactory* factory) {
    if (factory) {
        factories_.Insert(new CFactoryListElement(factory), 0);
    }
}

int32_t CAbsRegistry::RemoveFactory(IRVFactory* factory) {
    CFactoryListElement* node = FindNode<CFactoryListElement>(
        factories_, [factory](CFactoryListElement* n) { return n->factory == factory; });
    if (!node) {
        return 0;
    }
    factories_.Remove(node);
    delete node;
    return 1;
}

void CAbsRegistry::RemoveAll() {
    DeleteAllNodes(factories_);
}

IRVUnknown* CComponentRegistry::Create(uint32_t componentId, uintptr_t outer) {
    // With a nonzero outer, even the registry's own id goes to the factories.
    if (componentId == ComponentRegistryId && outer == 0) {
        return static_cast<IRVRegistry*>(this);
    }
    return CAbsRegistry::Create(componentId, outer);
}

CComponentRegistry& CComponentRegistry::Instance() {
    static CComponentRegistry registry;
    return registry;
}
