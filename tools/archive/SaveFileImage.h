#pragma once

#include "game/world/state/SaveRecords.h"
#include "tools/archive/RecordBuilder.h"

#include <array>

// The content of "save.sav": four progress records, then four save records.
namespace archive {

struct SaveFileSlots {
    std::array<ProgressRecord, memory_card_image::kSlotCount> progress{};
    std::array<SaveRecord, memory_card_image::kSlotCount> save{};
};

Bytes SaveFileImage(const SaveFileSlots& slots);

} // namespace archive
