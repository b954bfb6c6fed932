/*
 * Turns a scope kind into a new proxy bound to the factory's manager, and deletes proxies again.
 */
#include "core/scope/ScopeProxyFactory.h"

#include "core/component/Ids.h"
#include "core/scope/SceneScopeProxy.h"
#include "core/scope/ScopeManager.h"
#include "core/scope/SegmentScopeProxy.h"

IRVScopeProxy* CSystemScopeProxyFactory::Create(uint32_t kind, IRVLocation* location, uint32_t id) {
    switch (kind) {
    case SystemScopeKind:
        // A new proxy is idle and has no parent; its load begins with StartLoad, which the base
        // AddChild calls for a child.
        return new CScopeProxyBase(manager_, location, id);
    case SceneScopeKind:
        return new CSceneScopeProxy(manager_, location, id);
    case SegmentScopeKind:
        return new CSegmentScopeProxy(manager_, location, id);
    default:
        return nullptr;
    }
}

int32_t CSystemScopeProxyFactory::Destroy(IRVScopeProxy* proxy) {
    if (!proxy || !proxy->QueryInterface(IRVScopeProxyId, nullptr)) {
        return 0;
    }
    delete proxy;
    return 1;
}
