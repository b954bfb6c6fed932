#pragma once

#include "foundation/util/ByteView.h"

class ICollD;

// Takes the category and collide mask as the descriptor's stored record (a view from its start) holds them;
// false, the descriptor unchanged, when the record does not fit.
bool ReadStoredMasks(ByteView descriptor, ICollD& out);
