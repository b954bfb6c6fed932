/*
 * Appends two blocks that sit inside larger game object records, zeroing each one first and then
 * filling fields relative to its start.
 */
#include "tools/archive/GameActorRecords.h"

#include "game/world/actor/ActorRecord.h"
#include "game/world/actor/ClientInfoRecord.h"

namespace archive {

// Returns the same builder so calls can be chained.
RecordBuilder& ActorHeader(RecordBuilder& record, uint32_t ownerReference) {
    const size_t start = record.GetSize();
    record.Zeros(actor_record::kHeaderSize);
    return record.SetU32(start + actor_record::kOwnerOffset, ownerReference);
}

// The signed window bounds keep their bit patterns as unsigned words.
RecordBuilder& ClientInfoNode(RecordBuilder& record, int32_t windowStart, int32_t windowEnd) {
    const size_t start = record.GetSize();
    record.Zeros(client_info_record::kSize);
    record.SetU32(start + client_info_record::kWindowStartOffset, static_cast<uint32_t>(windowStart));
    return record.SetU32(start + client_info_record::kWindowEndOffset, static_cast<uint32_t>(windowEnd));
}

} // namespace archive
