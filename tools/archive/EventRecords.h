#pragma once

#include "tools/archive/CharacterRecords.h"
#include "tools/archive/RecordBuilder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// Record builders of the event clients (class ids 10202-10213).
namespace archive {

struct EventSequenceEntry {
    float time = 0.0f;
    Reference client;
};

// Points the u16 offset + count field at field to the builder's end, the offset counted from base.
void PointTable(RecordBuilder& record, size_t base, size_t field, size_t count);

// Appends a table of references at the builder's end and points the u16 offset + count field at field to
// it, counted from base (no entries: the field stays 0).
void AppendReferenceTable(RecordBuilder& record, size_t base, size_t field,
                          const std::vector<Reference>& entries);

// The sequence's table at the builder's end, its field in the sequence that starts at sequenceStart (an
// embedded sequence: its 16 bytes reserved there; its table offset counts from that start).
void AppendEventSequenceTable(RecordBuilder& record, size_t sequenceStart,
                              const std::vector<EventSequenceEntry>& entries);

// 10202 (entries in ascending time).
RecordBuilder EventSequenceRecord(const std::vector<EventSequenceEntry>& entries);
// 10205: a visual (index 0: none) or else the embedded character, at a part of the actor (-1: its transform).
RecordBuilder EventCreateDecalRecord(Reference visual, const std::optional<CharacterData>& character,
                                     float duration, int32_t part);
// 10206.
RecordBuilder EventCreateProjectileRecord(const CharacterData& projectile,
                                          const std::optional<CharacterData>& shadow, int32_t part,
                                          float targetHeight, uint32_t collideMask);
// 10207: a direct sample (index 0: pick from the per-language table).
RecordBuilder EventPlaySampleRecord(Reference sample, const std::vector<Reference>& perLanguage, float spread,
                                    int32_t chance);
// 10208.
RecordBuilder EventListRecord(const std::vector<Reference>& clients, bool random);
// 10209.
RecordBuilder EventBounceRecord();
// 10210.
RecordBuilder EventRumbleRecord(float duration);
// 10211.
RecordBuilder EventSetMenuScreenRecord(Reference screen, bool close);
// 10212: a target (index 0: the component's client).
RecordBuilder EventNotifyRecord(Reference target, uint32_t componentId, uint32_t message, uint32_t p1,
                                uint32_t p2);

struct EventDamageData {
    Reference target; // index 0: the client the fire names
    int32_t amount = 0;
    std::array<float, 3> push{};
    std::optional<CharacterData> character;
    Reference sequence; // index 0: none
};

// 10213.
RecordBuilder EventDamageRecord(const EventDamageData& data);

} // namespace archive
