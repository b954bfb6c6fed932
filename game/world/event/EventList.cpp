/*
 * Relays messages to a stored set of clients. Build copies the table of references into the arena
 * and makes a client array of the same length; Link fills that array index by index, so entry i of
 * one belongs to entry i of the other. Receive passes the sender and both parameters on unchanged
 * and returns 0 whatever the clients answer.
 */
#include "game/world/event/EventList.h"

#include "core/resource/Resolve.h"
#include "foundation/util/ObjectArena.h"
#include "game/world/event/EventRandom.h"
#include "game/world/event/EventRecord.h"
#include "game/world/event/ForwardGuard.h"
#include "game/world/event/RecordTable.h"

namespace record = event_list_record;

CEventList* CEventList::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView r = construction.record;
    RecordTable table;
    if (!r.Has(0, record::kSize) || !ReadRecordTable(r, record::kTableOffset, 4, table)) {
        error = "event list record or table outside the image";
        return nullptr;
    }
    ObjectArena& arena = *construction.arena;
    std::span<uint32_t> references = arena.NewArray<uint32_t>(table.count);
    for (size_t i = 0; i < references.size(); ++i) {
        // Entries are 4 bytes each, so entry 3 is read at byte 12 of the table.
        references[i] = table.entries.U32(4 * i);
    }
    return arena.New<CEventList>(references, arena.NewArray<IRVClient*>(table.count),
                                 r.I32(record::kRandomOffset) != 0);
}

void CEventList::Link(const ResourceConstruction& construction) {
    for (size_t i = 0; i < references_.size(); ++i) {
        clients_[i] = ResolveAs<IRVClient>(construction.resolver, references_[i], "event list entry");
    }
}

uintptr_t CEventList::Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) {
    const ForwardGuard guard(forwarding_);
    // The empty test also protects the modulo below from a zero divisor.
    if (clients_.empty() || !guard.Entered()) {
        return 0;
    }
    if (random_) {
        // The remainder picks the index: a draw of 7 among 3 clients gives client 1. If that slot
        // is null, the message is dropped rather than drawn again.
        IRVClient* client = clients_[NextListRandom() % clients_.size()];
        if (client) {
            client->Receive(sender, message, p1, p2);
        }
        return 0;
    }
    for (IRVClient* client : clients_) {
        if (client) {
            client->Receive(sender, message, p1, p2);
        }
    }
    return 0;
}
