/*
 * Bounds-checks a record's offset-and-count word and cuts out the entry bytes as a view.
 */
#include "game/world/event/RecordTable.h"

#include "game/world/event/EventRecord.h"

bool ReadRecordTable(ByteView record, size_t field, size_t entrySize, RecordTable& out) {
    out = RecordTable{};
    if (!record.Has(field, 4)) {
        return false;
    }
    if (record.U32(field) == 0) {
        return true;
    }
    const size_t offset = record.U16(field + event_table_field::kOffset);
    const uint16_t count = record.U16(field + event_table_field::kCount);
    // Three 8-byte entries at offset 0x10 need bytes 0x10 to 0x27 inside the record.
    if (!record.Has(offset, entrySize * count)) {
        return false;
    }
    out.entries = record.Sub(offset, entrySize * count);
    out.count = count;
    return true;
}
