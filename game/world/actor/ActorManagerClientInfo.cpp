/*
 * Unlinks a dying node from the list that still holds it, and fills its window from stored bytes.
 */
#include "game/world/actor/ActorManagerClientInfo.h"

#include "game/world/actor/ClientInfoRecord.h"

CActorManagerClientInfo::~CActorManagerClientInfo() {
    if (list_) {
        list_->Remove(this);
    }
}

void CActorManagerClientInfo::ReadStoredWindow(ByteView node) {
    windowStart = node.I32(client_info_record::kWindowStartOffset);
    windowEnd = node.I32(client_info_record::kWindowEndOffset);
}
