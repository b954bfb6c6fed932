/*
 * Holds an actor's stored record and reads its owner reference at construction, leaving the lookup
 * of the owner itself to a later step.
 */
#include "game/world/actor/AbsActor.h"

#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "game/world/actor/ActorRecord.h"
#include "game/world/message/GameIds.h"

CAbsActor::CAbsActor(ByteView record)
    : record_(record), ownerReference_(record.U32(actor_record::kOwnerOffset)) {}

int32_t CAbsActor::QueryInterface(uint32_t interfaceId, void** out) {
    return AnswerInterface(interfaceId, out, static_cast<IRVActor*>(this),
                           {IRVUnknownId, IRVClientId, IRVActorId});
}

ByteView CAbsActor::GetDataBlock() {
    return record_.From(actor_record::kDataOffset);
}

void CAbsActor::ResolveOwner(IRVScopeProxy* resolver) {
    // A reference of 0 skips the lookup, so a free actor keeps a null owner_.
    if (ownerReference_ != 0) {
        owner_ = ResolveAs<CAbsActor>(resolver, ownerReference_, "actor owner");
    }
}
