/*
 * Builds each trigger record in the same two steps: zero-fill a buffer to the fixed size of its
 * layout, then write the fields at the offsets that layout names. A field that nobody writes
 * therefore stays zero. The zero fill has to come first, since the setters, SetMessageLink among
 * them, overwrite bytes that already exist. Longer records are composed from smaller ones by
 * adding offsets.
 */
#include "tools/archive/TriggerRecords.h"

#include "game/world/trigger/TriggerRecord.h"
#include "graphics/PhaseRampRecord.h"
#include "tools/archive/EventRecords.h"

namespace archive {

void SetMessageLink(RecordBuilder& record, size_t at, const MessageLinkData& link) {
    namespace layout = message_link_record;
    // The target goes through SetRef, while p1 and p2 go in as raw words even when the flags mark
    // them as references, so the caller must have encoded them already.
    record.SetRef(at + layout::kTargetOffset, link.target);
    record.SetU32(at + layout::kMessageOffset, link.message);
    record.SetU32(at + layout::kP1Offset, link.p1);
    record.SetU32(at + layout::kP2Offset, link.p2);
    record.SetU32(at + layout::kFlagsOffset, link.flags);
}

RecordBuilder TriggerBoxRecord(Reference placement, const Box& extent, uint32_t category,
                               uint32_t collideMask, const std::vector<Reference>& targets, bool oriented) {
    namespace layout = trigger_box_record;
    RecordBuilder record;
    record.Zeros(layout::kSize);
    record.SetRef(layout::kPlacementOffset, placement);
    SetBox(record, layout::kExtentOffset, extent);
    record.SetU32(layout::kCategoryOffset, category);
    record.SetU32(layout::kCollideMaskOffset, collideMask);
    record.SetI32(layout::kOrientedOffset, oriented ? 1 : 0);
    // The fixed part is complete before the target table of variable length is appended to it.
    AppendReferenceTable(record, 0, layout::kTargetListOffset, targets);
    return record;
}

RecordBuilder TriggerControlerRecord(uint32_t message, Reference target) {
    namespace layout = trigger_controler_record;
    RecordBuilder record;
    record.Zeros(layout::kSize);
    record.SetU32(layout::kMessageOffset, message);
    record.SetRef(layout::kTargetOffset, target);
    return record;
}

RecordBuilder SegmentTriggerRecord(Reference gate) {
    RecordBuilder record;
    record.Zeros(segment_trigger_record::kSize);
    record.SetRef(segment_trigger_record::kGateOffset, gate);
    return record;
}

RecordBuilder ActorTriggerRecord(const ActorTriggerData& data) {
    namespace layout = actor_trigger_record;
    RecordBuilder record;
    record.Zeros(layout::kSize);
    record.SetRef(layout::kPathOffset, data.path);
    SetBox(record, layout::kBoxOffset, data.box);
    // The three links share one layout at different offsets; a default link keeps target index 0,
    // which means none.
    SetMessageLink(record, layout::kEnterLinkOffset, data.enter);
    SetMessageLink(record, layout::kEmptyLinkOffset, data.empty);
    SetMessageLink(record, layout::kStayLinkOffset, data.stay);
    record.SetU32(layout::kCategoryOffset, data.category);
    record.SetU32(layout::kCollideMaskOffset, data.collideMask);
    record.SetI32(layout::kSolidOffset, data.solid ? 1 : 0);
    record.SetI32(layout::kAxisAlignedOffset, data.axisAligned ? 1 : 0);
    record.SetI32(layout::kPushDamageOffset, data.pushDamage);
    // The duration is stored twice, in the embedded ramp and in the trigger's own field below,
    // both from data.duration, so the two agree.
    record.SetF32(layout::kRampOffset + kPhaseRampDurationOffset, data.duration);
    record.SetF32(layout::kRampOffset + kPhaseRampPhaseOffset, data.phase);
    record.SetF32(layout::kDurationOffset, data.duration);
    return record;
}

} // namespace archive
