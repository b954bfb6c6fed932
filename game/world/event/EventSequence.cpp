/*
 * Plays a list of timed events by moving a cursor through entries in ascending time. Construction
 * copies times and references out of the record, and Resolve must run before the entries have
 * clients to call. FireUntil moves the cursor forward and Rewind repositions it, while ticks and
 * StopAll reach the entries wherever the cursor stands.
 */
#include "game/world/event/EventSequence.h"

#include "core/resource/Resolve.h"
#include "foundation/util/ObjectArena.h"
#include "game/world/event/EventRecord.h"
#include "game/world/event/ForwardGuard.h"
#include "game/world/event/RecordTable.h"
#include "game/world/message/GameMessages.h"

namespace record = event_sequence_record;

CEventSequence* CEventSequence::Build(const ResourceConstruction& construction, std::string& error) {
    if (!construction.record.Has(0, record::kSize)) {
        error = "event sequence record outside the image";
        return nullptr;
    }
    auto* sequence = construction.arena->New<CEventSequence>(construction.record, *construction.arena, error);
    // The constructor can only report failure through error, so error must come in empty or a good
    // sequence is rejected.
    return error.empty() ? sequence : nullptr;
}

CEventSequence::CEventSequence(ByteView r, ObjectArena& arena, std::string& error) {
    RecordTable table;
    if (!ReadRecordTable(r, record::kTableOffset, record::kEntrySize, table)) {
        error = "event sequence table outside the image";
        return;
    }
    entries_ = arena.NewArray<Entry>(table.count);
    for (size_t i = 0; i < entries_.size(); ++i) {
        const size_t at = i * record::kEntrySize;
        entries_[i].time = table.entries.F32(at + record::kEntryTimeOffset);
        entries_[i].reference = table.entries.U32(at + record::kEntryClientOffset);
    }
}

void CEventSequence::Resolve(IRVScopeProxy* resolver) {
    for (Entry& entry : entries_) {
        entry.client = ResolveAs<IRVClient>(resolver, entry.reference, "event sequence entry");
    }
}

uintptr_t CEventSequence::Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t p2) {
    const ForwardGuard guard(ticking_);
    if (message == EventTickMessage && guard.Entered()) {
        for (const Entry& entry : entries_) {
            if (entry.client) {
                entry.client->Receive(this, message, p1, p2);
            }
        }
    }
    return 0;
}

void CEventSequence::FireUntil(float t, IRVClient* actor) {
    if (entries_.empty() || t == 0.0f) {
        return;
    }
    IRVClient* sender = actor ? actor : this;
    while (cursor_ < static_cast<int32_t>(entries_.size()) &&
           entries_[static_cast<size_t>(cursor_)].time <= t) {
        IRVClient* client = entries_[static_cast<size_t>(cursor_)].client;
        // Advancing before the call means a client that calls back into FireUntil does not fire
        // this entry again.
        ++cursor_;
        if (client) {
            client->Receive(sender, EventFireMessage, 0, 0);
        }
    }
}

// The strict comparison keeps entries at exactly t ahead of the cursor. With times 0, 0.5, 0.5 and
// 1, Rewind(0.5) gives cursor 1, and FireUntil(0.5) then fires both middle entries and leaves it
// at 3.
void CEventSequence::Rewind(float t) {
    cursor_ = 0;
    while (cursor_ < static_cast<int32_t>(entries_.size()) &&
           entries_[static_cast<size_t>(cursor_)].time < t) {
        ++cursor_;
    }
}

void CEventSequence::StopAll() {
    for (const Entry& entry : entries_) {
        if (entry.client) {
            entry.client->Receive(this, EventStopMessage, 0, 0);
        }
    }
}
