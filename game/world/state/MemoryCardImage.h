#pragma once

#include "foundation/util/ByteView.h"
#include "game/world/state/SaveRecords.h"

#include <cstddef>

// Reads one slot of a "save.sav" image; false (records untouched) when the slot is outside 0..3 or the image
// is too short to hold it. The values are as stored: the game state handler validates them when they are
// handed to it.
bool ReadMemoryCardSlot(ByteView image, size_t slot, ProgressRecord& progress, SaveRecord& save);
