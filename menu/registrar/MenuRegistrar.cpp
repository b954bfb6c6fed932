/*
 * Hooks the menu library into the resource factories and the component table.
 */
#include "menu/registrar/MenuRegistrar.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "menu/manager/MenuManager.h"
#include "menu/registrar/MenuLibResourceFactory.h"

namespace {

constexpr uint8_t kMenuManagerPriority = 20;

} // namespace

void RegisterMenuLibrary() {
    // Static, so the address given to the factory list outlives this call.
    static CMenuLibResourceFactory factory;
    AddResourceFactory(&factory);
    RegisterComponent(MenuManagerId, new CMenuManager(), kMenuManagerPriority);
}
