/*
 * Restores a descriptor's category and collide mask from its stored record, reading both before
 * setting either, so a short record changes nothing.
 */
#include "game/world/collision/CollDStored.h"

#include "game/world/collision/CollD.h"
#include "game/world/collision/CollDRecord.h"

bool ReadStoredMasks(ByteView descriptor, ICollD& out) {
    uint32_t category = 0;
    uint32_t mask = 0;
    if (!descriptor.Read(CollDRecord::kCategory, category) ||
        !descriptor.Read(CollDRecord::kCollideMask, mask)) {
        return false;
    }
    out.SetCategory(category);
    out.SetCollideMask(mask);
    return true;
}
