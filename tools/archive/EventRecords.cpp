/*
 * Builds the stored records of event clients, together with the table helpers they use. The
 * builders reserve the fixed part as zeros, set its fields, then append data of varying length
 * (reference tables, timed entries, embedded characters) and write its offset back into the fixed
 * part. An empty list or a missing character therefore leaves its field 0. Table fields hold a
 * 16-bit offset and a 16-bit count, while character offsets take 32 bits.
 */
#include "tools/archive/EventRecords.h"

#include "game/world/event/EventRecord.h"

namespace archive {
void PointTable(RecordBuilder& record, size_t base, size_t field, size_t count) {
    // Call this before the entries are appended, as the current end becomes the table's offset:
    // base 32 and end 48 give 16. Both the distance from base and the count have to stay at or
    // below 65535.
    record.SetU16(field + event_table_field::kOffset, static_cast<uint16_t>(record.GetSize() - base));
    record.SetU16(field + event_table_field::kCount, static_cast<uint16_t>(count));
}

void AppendReferenceTable(RecordBuilder& record, size_t base, size_t field,
                          const std::vector<Reference>& entries) {
    // Returning before the alignment means that an empty list adds no bytes, not even padding.
    if (entries.empty()) {
        return;
    }
    // Alignment comes before PointTable so that the stored offset names the padded position: an
    // end of 30 becomes 32, and with base 0 the field holds 32.
    record.Align(4);
    PointTable(record, base, field, entries.size());
    for (const Reference& entry : entries) {
        record.Ref(entry);
    }
}

void AppendEventSequenceTable(RecordBuilder& record, size_t sequenceStart,
                              const std::vector<EventSequenceEntry>& entries) {
    namespace layout = event_sequence_record;
    if (entries.empty()) {
        return;
    }
    record.Align(4);
    // Field and offset both count from sequenceStart, so an embedded sequence reads the same
    // wherever it sits in its host record.
    PointTable(record, sequenceStart, sequenceStart + layout::kTableOffset, entries.size());
    // Entries are written in the order given, each as a time followed by its reference. Nothing
    // here sorts them, so the ascending order is up to the caller.
    for (const EventSequenceEntry& entry : entries) {
        record.F32(entry.time).Ref(entry.client);
    }
}

RecordBuilder EventSequenceRecord(const std::vector<EventSequenceEntry>& entries) {
    RecordBuilder record;
    record.Zeros(event_sequence_record::kSize);
    // The sequence is the record itself here, hence the start of 0.
    AppendEventSequenceTable(record, 0, entries);
    return record;
}

RecordBuilder EventCreateDecalRecord(Reference visual, const std::optional<CharacterData>& character,
                                     float duration, int32_t part) {
    namespace layout = event_create_decal_record;
    RecordBuilder record;
    record.Zeros(layout::kSize);
    record.SetRef(layout::kVisualOffset, visual);
    record.SetF32(layout::kDurationOffset, duration);
    record.SetI32(layout::kPartOffset, part);
    if (character) {
        AppendCharacterAt(record, layout::kCharacterOffset, *character);
    }
    return record;
}

RecordBuilder EventCreateProjectileRecord(const CharacterData& projectile,
                                          const std::optional<CharacterData>& shadow, int32_t part,
                                          float targetHeight, uint32_t collideMask) {
    namespace layout = event_create_projectile_record;
    RecordBuilder record;
    record.Zeros(layout::kSize);
    record.SetI32(layout::kPartOffset, part);
    record.SetF32(layout::kTargetHeightOffset, targetHeight);
    record.SetU32(layout::kCollideMaskOffset, collideMask);
    // The projectile is required and goes first. The shadow follows it, so the shadow's offset
    // depends on how long the projectile's character turned out.
    AppendCharacterAt(record, layout::kProjectileOffset, projectile);
    if (shadow) {
        AppendCharacterAt(record, layout::kShadowOffset, *shadow);
    }
    return record;
}

RecordBuilder EventPlaySampleRecord(Reference sample, const std::vector<Reference>& perLanguage, float spread,
                                    int32_t chance) {
    namespace layout = event_play_sample_record;
    RecordBuilder record;
    record.Zeros(layout::kSize);
    record.SetRef(layout::kSampleOffset, sample);
    record.SetF32(layout::kSpreadOffset, spread);
    record.SetI32(layout::kChanceOffset, chance);
    // The table is stored whenever it has entries, also beside a direct sample.
    AppendReferenceTable(record, 0, layout::kLanguageTableOffset, perLanguage);
    return record;
}

RecordBuilder EventListRecord(const std::vector<Reference>& clients, bool random) {
    namespace layout = event_list_record;
    RecordBuilder record;
    record.Zeros(layout::kSize);
    // This flag fills a 32-bit field, whereas the close flag of the menu screen record is a single
    // byte.
    record.SetI32(layout::kRandomOffset, random ? 1 : 0);
    AppendReferenceTable(record, 0, layout::kTableOffset, clients);
    return record;
}

RecordBuilder EventBounceRecord() {
    RecordBuilder record;
    // The event takes no parameters, so its record is nothing but zeros of the fixed size.
    record.Zeros(event_bounce_record::kSize);
    return record;
}

RecordBuilder EventRumbleRecord(float duration) {
    RecordBuilder record;
    record.Zeros(event_rumble_record::kSize);
    record.SetF32(event_rumble_record::kDurationOffset, duration);
    return record;
}

RecordBuilder EventSetMenuScreenRecord(Reference screen, bool close) {
    namespace layout = event_set_menu_screen_record;
    RecordBuilder record;
    record.Zeros(layout::kSize);
    record.SetRef(layout::kScreenOffset, screen);
    record.SetU8(layout::kCloseOffset, close ? 1 : 0);
    return record;
}

RecordBuilder EventNotifyRecord(Reference target, uint32_t componentId, uint32_t message, uint32_t p1,
                                uint32_t p2) {
    namespace layout = event_notify_record;
    RecordBuilder record;
    record.Zeros(layout::kSize);
    record.SetRef(layout::kTargetOffset, target);
    record.SetU32(layout::kComponentOffset, componentId);
    record.SetU32(layout::kMessageOffset, message);
    record.SetU32(layout::kP1Offset, p1);
    record.SetU32(layout::kP2Offset, p2);
    return record;
}

RecordBuilder EventDamageRecord(const EventDamageData& data) {
    namespace layout = event_damage_record;
    RecordBuilder record;
    record.Zeros(layout::kSize);
    record.SetRef(layout::kTargetOffset, data.target);
    record.SetI32(layout::kAmountOffset, data.amount);
    for (size_t axis = 0; axis < 3; ++axis) {
        // The push is three consecutive floats, so axis 2 lands 8 bytes after kPushOffset.
        record.SetF32(layout::kPushOffset + 4 * axis, data.push[axis]);
    }
    record.SetRef(layout::kSequenceOffset, data.sequence);
    // The character goes behind the complete fixed part; without one, its offset stays 0.
    if (data.character) {
        AppendCharacterAt(record, layout::kCharacterOffset, *data.character);
    }
    return record;
}

} // namespace archive
