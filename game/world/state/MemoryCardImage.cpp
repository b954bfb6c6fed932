/*
 * Copies one slot's two records out of an image, once the slot number and the whole image's size
 * fit.
 */
#include "game/world/state/MemoryCardImage.h"

bool ReadMemoryCardSlot(ByteView image, size_t slot, ProgressRecord& progress, SaveRecord& save) {
    if (slot >= memory_card_image::kSlotCount || !image.Has(0, memory_card_image::kSize)) {
        return false;
    }
    return image.Read(memory_card_image::ProgressOffset(slot), progress) &&
           image.Read(memory_card_image::SaveOffset(slot), save);
}
