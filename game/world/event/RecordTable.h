#pragma once

#include "foundation/util/ByteView.h"

#include <cstddef>
#include <cstdint>

// A table inside a record, named by a u16 self-relative offset and a u16 count in the word at a field of the
// record (the whole word 0: no table).
struct RecordTable {
    ByteView entries;
    uint16_t count = 0;
};

// The table of the field, its entries entrySize bytes each; false when it does not fit the record (out is
// then the empty table). No table is a valid empty one.
bool ReadRecordTable(ByteView record, size_t field, size_t entrySize, RecordTable& out);
