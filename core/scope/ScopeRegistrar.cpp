/*
 * Registers the scope manager and the resource factory, which is static because its address is
 * handed out.
 */
#include "core/scope/ScopeRegistrar.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/scope/ScopeManager.h"
#include "core/scope/ScopeResourceFactory.h"

void RegisterScopeLibrary() {
    static CResourceFactory factory;
    RegisterComponent(ScopeManagerId, new CScopeManager, 5);
    AddResourceFactory(&factory);
}
