/*
 * Turns a fire into one fixed message for one receiver. Build copies the five stored words, Link
 * settles the receiver once, and Receive sends the message with the original sender. The
 * parameters go out as plain numbers, which is why Link tests the message before it looks for a
 * target.
 */
#include "game/world/event/EventNotify.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "foundation/util/ObjectArena.h"
#include "game/world/event/EventRecord.h"
#include "game/world/event/ForwardGuard.h"
#include "game/world/message/GameMessages.h"
#include "game/world/trigger/StoredMessage.h"

namespace record = event_notify_record;

CEventNotify* CEventNotify::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView r = construction.record;
    if (!r.Has(0, record::kSize)) {
        error = "notify event record outside the image";
        return nullptr;
    }
    return construction.arena->New<CEventNotify>(
        r.U32(record::kTargetOffset), r.U32(record::kComponentOffset), r.U32(record::kMessageOffset),
        r.U32(record::kP1Offset), r.U32(record::kP2Offset));
}

void CEventNotify::Link(const ResourceConstruction& construction) {
    // A refused message leaves target_ null, and that alone keeps Receive from sending it.
    if (!IsStoredMessageAllowed(message_)) {
        return;
    }
    target_ = targetReference_ != 0
                  ? ResolveAs<IRVClient>(construction.resolver, targetReference_, "notify event target")
                  : GetInterfaceAs<IRVClient>(componentId_, IRVClientId);
}

uintptr_t CEventNotify::Receive(IRVUnknown* sender, uint32_t message, uintptr_t, uintptr_t) {
    const ForwardGuard guard(forwarding_);
    // The guard breaks loops: if the target's handling fires this event again, the inner fire
    // sends nothing.
    if (message == EventFireMessage && target_ && guard.Entered()) {
        target_->Receive(sender, message_, p1_, p2_);
    }
    return 0;
}
