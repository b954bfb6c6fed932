/*
 * Appends a zeroed box descriptor of the requested size, fills in only its two masks and returns
 * the position where it begins.
 */
#include "tools/archive/CollDRecords.h"

#include "game/world/collision/CollDRecord.h"

namespace archive {

size_t AppendBoxCollD(RecordBuilder& record, size_t size, CollDMasks masks) {
    const size_t start = record.GetSize();
    record.Zeros(size);
    record.SetU32(start + CollDRecord::kCategory, masks.category);
    record.SetU32(start + CollDRecord::kCollideMask, masks.collideMask);
    return start;
}

} // namespace archive
