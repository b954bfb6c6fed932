#pragma once

#include "tools/archive/RecordBuilder.h"

#include <cstddef>
#include <cstdint>

// Record builder of the oriented box descriptors that game objects embed: only their masks are stored.
namespace archive {

struct CollDMasks {
    uint32_t category = 0;
    uint32_t collideMask = 0;
};

// Appends a box descriptor of one of the stored sizes (CollDRecord::k...Size); gives its start.
size_t AppendBoxCollD(RecordBuilder& record, size_t size, CollDMasks masks);

} // namespace archive
