#pragma once

#include "tools/archive/RecordBuilder.h"

#include <cstdint>

// Builders of the parts every game object record shares.
namespace archive {

// The actor header: behaviour word, owner reference (0 = a free actor), three base words.
RecordBuilder& ActorHeader(RecordBuilder& record, uint32_t ownerReference = 0);

// An embedded 40-byte actor-manager client node with its stored activity window (thousandths of the track).
RecordBuilder& ClientInfoNode(RecordBuilder& record, int32_t windowStart, int32_t windowEnd);

} // namespace archive
