/*
 * Relays one configured pad message to one target as an EventFireMessage. Build reads the message
 * id and the target reference, Link resolves the target and registers with the pad controller, and
 * Receive filters what arrives. The destructor undoes the registration if that controller is still
 * the current one.
 */
#include "game/world/trigger/TriggerControler.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/io/DeviceControl.h"
#include "core/resource/Resolve.h"
#include "devices/input/PadState.h"
#include "foundation/util/ObjectArena.h"
#include "game/world/event/ForwardGuard.h"
#include "game/world/message/GameMessages.h"
#include "game/world/trigger/TriggerRecord.h"

namespace record = trigger_controler_record;

namespace {

IRVHighLevelController* HighLevelController() {
    auto* devices = GetInterfaceAs<IRVDeviceControl>(DeviceControlId, IRVDeviceControlId);
    return devices ? devices->GetHighLevelController() : nullptr;
}

} // namespace

CTriggerControler* CTriggerControler::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView r = construction.record;
    if (!r.Has(0, record::kSize)) {
        error = "pad trigger record outside the image";
        return nullptr;
    }
    return construction.arena->New<CTriggerControler>(r.U32(record::kMessageOffset),
                                                      r.U32(record::kTargetOffset));
}

CTriggerControler::~CTriggerControler() {
    // Looked up again: at shutdown the device control may be gone before the scopes.
    if (controller_ && HighLevelController() == controller_) {
        controller_->Unregister(this);
    }
}

void CTriggerControler::Link(const ResourceConstruction& construction) {
    target_ = ResolveAs<IRVClient>(construction.resolver, targetReference_, "pad trigger target");
    controller_ = HighLevelController();
    // Without a controller nothing is registered, and the destructor has nothing to undo.
    if (controller_) {
        const uint32_t mask = PadEventButtons;
        controller_->Register(this, &mask);
    }
}

uintptr_t CTriggerControler::Receive(IRVUnknown* sender, uint32_t message, uintptr_t, uintptr_t) {
    // If the target sends message_ back during its Receive, the nested call finds firing_ taken
    // and forwards nothing.
    const ForwardGuard guard(firing_);
    if (message == message_ && target_ && guard.Entered()) {
        target_->Receive(sender, EventFireMessage, 0, 0);
    }
    return 0;
}
