/*
 * Copies each slot's progress and save records into one zero-filled image of fixed size, so bytes
 * that no record covers stay zero.
 */
#include "tools/archive/SaveFileImage.h"

#include <cstring>

namespace archive {

Bytes SaveFileImage(const SaveFileSlots& slots) {
    Bytes image(memory_card_image::kSize);
    for (size_t slot = 0; slot < memory_card_image::kSlotCount; ++slot) {
        std::memcpy(&image[memory_card_image::ProgressOffset(slot)], &slots.progress[slot],
                    sizeof(ProgressRecord));
        std::memcpy(&image[memory_card_image::SaveOffset(slot)], &slots.save[slot], sizeof(SaveRecord));
    }
    return image;
}

} // namespace archive
