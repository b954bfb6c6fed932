/*
 * Holds a stored message until it is sent. Resolve must run exactly once before the first Send:
 * until then there is no target and Send does nothing, while a second run would take an already
 * resolved parameter pointer for a reference.
 */
#include "game/world/trigger/MessageLink.h"

#include "core/component/Interfaces.h"
#include "core/resource/Resolve.h"
#include "game/world/trigger/MessageLinkRecord.h"
#include "game/world/trigger/StoredMessage.h"

namespace record = message_link_record;

namespace {

uintptr_t ResolveParameter(IRVScopeProxy* resolver, uintptr_t reference) {
    return reinterpret_cast<uintptr_t>(
        ResolveAs<IRVClient>(resolver, static_cast<uint32_t>(reference), "message link parameter"));
}

} // namespace

MessageLink::MessageLink(ByteView stored)
    : targetReference_(stored.U32(record::kTargetOffset)), message_(stored.U32(record::kMessageOffset)),
      p1_(stored.U32(record::kP1Offset)), p2_(stored.U32(record::kP2Offset)),
      flags_(stored.U8(record::kFlagsOffset)) {}

void MessageLink::Resolve(IRVScopeProxy* resolver) {
    // A refused message only leaves target_ null; the parameters below are resolved all the same,
    // though Send then never uses them.
    if (targetReference_ != 0 && IsStoredMessageAllowed(message_)) {
        target_ = ResolveAs<IRVClient>(resolver, targetReference_, "message link target");
    }
    if ((flags_ & record::kP1IsReference) && p1_ != 0) {
        p1_ = ResolveParameter(resolver, p1_);
    }
    if ((flags_ & record::kP2IsReference) && p2_ != 0) {
        p2_ = ResolveParameter(resolver, p2_);
    }
}

void MessageLink::Send(IRVUnknown* sender) const {
    if (target_) {
        target_->Receive(sender, message_, p1_, p2_);
    }
}
