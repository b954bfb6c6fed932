/*
 * A text item that joins the system server in Link and leaves it on destruction, so the server
 * keeps no pointer to a destroyed item.
 */
#include "menu/items/FrameRateDisplay.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "foundation/util/ObjectArena.h"

CFrameRateDisplay* CFrameRateDisplay::Build(const ResourceConstruction& construction, std::string& error) {
    const char* literal = nullptr;
    if (!CheckRecord(construction.record, literal, error)) {
        return nullptr;
    }
    return construction.arena->New<CFrameRateDisplay>(construction.record, literal);
}

CFrameRateDisplay::~CFrameRateDisplay() {
    // Null when Link has not run or found no server; there is then nothing to leave.
    if (systemServer_) {
        systemServer_->Unregister(this);
    }
}

void CFrameRateDisplay::Link(const ResourceConstruction& construction) {
    CMenuText::Link(construction);
    systemServer_ = GetInterfaceAs<IRVComponentServer>(SystemServerId, IRVComponentServerId);
    if (systemServer_) {
        systemServer_->Register(this, 0);
    }
}
