#pragma once

#include "tools/archive/CharacterRecords.h"
#include "tools/archive/RecordBuilder.h"

#include <cstdint>
#include <vector>

// Record builders of the triggers (class ids 10250, 10251, 10270, 10600) and of the message link they embed.
namespace archive {

struct MessageLinkData {
    Reference target; // index 0: none
    uint32_t message = 0;
    uint32_t p1 = 0; // a reference's encoding when flag bit 0 is set
    uint32_t p2 = 0; // a reference's encoding when flag bit 1 is set
    uint32_t flags = 0;
};

// Writes the 20-byte link at a position already written.
void SetMessageLink(RecordBuilder& record, size_t at, const MessageLinkData& link);

// 10250: a box at its placement (oriented: turned with it) that fires the targets (index 0 entries allowed).
RecordBuilder TriggerBoxRecord(Reference placement, const Box& extent, uint32_t category,
                               uint32_t collideMask, const std::vector<Reference>& targets, bool oriented);
// 10251.
RecordBuilder TriggerControlerRecord(uint32_t message, Reference target);
// 10600.
RecordBuilder SegmentTriggerRecord(Reference gate);

struct ActorTriggerData {
    Reference path;
    Box box;
    MessageLinkData enter;
    MessageLinkData empty;
    MessageLinkData stay;
    uint32_t category = 0;
    uint32_t collideMask = 0;
    bool solid = false;
    bool axisAligned = false;
    int32_t pushDamage = 0;
    float phase = 0.0f;
    float duration = 1.0f;
};

// 10270.
RecordBuilder ActorTriggerRecord(const ActorTriggerData& data);

} // namespace archive
