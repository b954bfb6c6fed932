/*
 * Reacts to a fire message by toggling towards or away from one menu screen. Link turns the stored
 * reference into a screen pointer, and until that succeeds a fire has no effect.
 */
#include "game/world/event/EventSetMenuScreen.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "foundation/util/ObjectArena.h"
#include "game/world/event/EventRecord.h"
#include "game/world/message/GameMessages.h"
#include "menu/manager/MenuInterfaces.h"

namespace record = event_set_menu_screen_record;

CEventSetMenuScreen* CEventSetMenuScreen::Build(const ResourceConstruction& construction,
                                                std::string& error) {
    const ByteView r = construction.record;
    if (!r.Has(0, record::kSize)) {
        error = "menu screen event record outside the image";
        return nullptr;
    }
    return construction.arena->New<CEventSetMenuScreen>(r.U32(record::kScreenOffset),
                                                        r.U8(record::kCloseOffset) != 0);
}

void CEventSetMenuScreen::Link(const ResourceConstruction& construction) {
    screen_ = ResolveAs<IMenuScreen>(construction.resolver, screenReference_, "menu screen event screen");
}

uintptr_t CEventSetMenuScreen::Receive(IRVUnknown*, uint32_t message, uintptr_t, uintptr_t) {
    if (message != EventFireMessage || !screen_) {
        return 0;
    }
    // The manager is looked up at each fire, so it need not exist yet when the event is linked.
    auto* menus = GetInterfaceAs<IRVMenuManager>(MenuManagerId, IRVMenuManagerId);
    if (!menus) {
        return 0;
    }
    // A closed screen is opened whatever the flag says. For an open one the flag decides between
    // closing all screens and leaving everything as it is.
    if (!menus->IsOpen(screen_)) {
        menus->Open(screen_);
    } else if (close_) {
        menus->CloseAll();
    }
    return 0;
}
