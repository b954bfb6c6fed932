/*
 * Turns plain descriptions of state-driven actors and visuals into record bytes. Each builder
 * starts with the actor header, pads to the record's fixed size and then sets fields by offset, so
 * a padded field that is not set stays zero. Data of varying length goes behind the fixed part: a
 * table is pointed to first and its entries are appended straight after. State tables are reserved
 * whole before the lists of single states, which keeps the states at a constant stride. The order
 * of appending therefore matters.
 */
#include "tools/archive/StateActorRecords.h"

#include "game/world/actor/ClientInfoRecord.h"
#include "game/world/event/EventRecord.h"
#include "game/world/stateactor/SimpleStateActorRecord.h"
#include "game/world/stateactor/StateActorRecord.h"
#include "game/world/stateactor/StateVisualRecord.h"
#include "graphics/PhaseRampRecord.h"
#include "tools/archive/EventRecords.h"
#include "tools/archive/GameActorRecords.h"

#include "foundation/math/ObjectTransform.h"

#include <cstddef>

namespace archive {

namespace {

// The window fields lie inside an embedded client info, so their offsets are added to where that
// block starts in the record. The fixed part must already exist, since this only overwrites bytes.
void SetWindow(RecordBuilder& record, size_t clientInfo, int32_t start, int32_t end) {
    record.SetI32(clientInfo + client_info_record::kWindowStartOffset, start);
    record.SetI32(clientInfo + client_info_record::kWindowEndOffset, end);
}

// Zeroed room for count entries of entrySize at the builder's end, pointed to by the table field when there
// are any; gives where the entries start.
size_t ReserveTable(RecordBuilder& record, size_t field, size_t count, size_t entrySize) {
    // Taken before the zeros are added, so it is the first entry's position. With a count of 0 the
    // field keeps its zeros and the callers' loops never use the result.
    const size_t table = record.GetSize();
    if (count != 0) {
        PointTable(record, 0, field, count);
    }
    record.Zeros(entrySize * count);
    return table;
}

} // namespace

RecordBuilder StateActorRecord(const StateActor& actor) {
    namespace layout = state_actor_record;
    RecordBuilder record;
    ActorHeader(record, actor.owner);
    // Zeroes what the header left of the fixed part. The header must not be longer than the
    // layout, or the unsigned difference would wrap to a huge size.
    record.Zeros(layout::kSize - record.GetSize());
    record.SetRef(layout::kInitialBehaviourOffset, actor.initialBehaviour);
    // The three values fill consecutive words: {3, 5, 8} lands at +0, +4 and +8 from the health
    // offset.
    for (size_t i = 0; i < actor.health.size(); ++i) {
        record.SetI32(layout::kHealthOffset + 4 * i, actor.health[i]);
    }
    record.SetF32(layout::kAnimationStartOffset, actor.animationStartPercent);
    record.SetF32(layout::kPlacementStartOffset, actor.placementStartPercent);
    record.SetRef(layout::kPlacementOffset, actor.placement);
    record.SetI32(layout::kDamageKindOffset, actor.damageKind);
    record.SetI32(layout::kCheckpointFlagOffset, actor.checkpointFlag);
    record.SetI32(layout::kAimedPartOffset, actor.aimedPart);
    record.SetRef(layout::kSoundOffset, actor.sound);
    record.SetI32(layout::kBodyShapeOffset, actor.bodyShape);
    record.SetF32(layout::kBoxWidthOffset, actor.boxWidth);
    record.SetF32(layout::kBoxHeightOffset, actor.boxHeight);
    record.SetI32(layout::kCheckpointWordOffset, actor.checkpointWord);
    // The ramps are embedded blocks of which only the duration is set; their other bytes stay
    // zero.
    record.SetF32(layout::kAnimationRampOffset + kPhaseRampDurationOffset, actor.animationSeconds);
    record.SetF32(layout::kPlacementRampOffset + kPhaseRampDurationOffset, actor.placementSeconds);
    record.SetI32(layout::kKillOnUnloadOffset, actor.killOnUnload);
    SetWindow(record, layout::kClientInfoOffset, actor.windowStart, actor.windowEnd);
    for (size_t i = 0; i < 2; ++i) {
        record.SetRef(layout::kHitEffectsOffset + 4 * i, actor.hitEffects[i]);
        record.SetRef(layout::kDeathEffectsOffset + 4 * i, actor.deathEffects[i]);
    }
    // Makes the rotation the identity. A step of 16 bytes is four floats, so the ones land on
    // floats 0, 4 and 8 of a 3 x 3 matrix; left at zero, the rotation would collapse whatever it
    // is applied to.
    for (size_t diagonal = 0; diagonal < 3; ++diagonal) {
        record.SetF32(layout::kEffectTransformOffset + offsetof(ObjectTransform, rotation) + 16 * diagonal,
                      1.0f);
    }
    if (!actor.events.empty()) {
        const size_t sequence = layout::kEventSequenceOffset;
        // The sequence is embedded in the record, so its own position is passed as the second
        // argument, where the record's direct tables pass 0. The entries must follow at once, with
        // nothing appended in between.
        PointTable(record, sequence, sequence + event_sequence_record::kTableOffset, actor.events.size());
        for (const TimedEvent& entry : actor.events) {
            record.F32(entry.time).Ref(entry.client);
        }
    }
    // An empty list is not pointed to at all, so its field stays zero.
    if (!actor.carried.empty()) {
        PointTable(record, 0, layout::kCarriedOffset, actor.carried.size());
        for (Reference carried : actor.carried) {
            record.Ref(carried);
        }
    }
    // Characters come after the event and carried tables are complete, so their data cannot split
    // a table from its entries.
    AppendCharacterAt(record, layout::kMainCharacterOffset, actor.mainCharacter);
    AppendCharacterAt(record, layout::kDeathCharacterOffset, actor.deathCharacter);
    AppendCharacterAt(record, layout::kExtraCharacterOffset, actor.extraCharacter);
    return record;
}

RecordBuilder SimpleStateActorRecord(const SimpleStateActor& actor) {
    namespace layout = simple_state_actor_record;
    namespace state = simple_state_record;
    RecordBuilder record;
    ActorHeader(record);
    record.Zeros(layout::kSize - record.GetSize());
    record.SetI32(layout::kPreviousStateOffset, actor.previousState);
    record.SetI32(layout::kHealthOffset, actor.health);
    record.SetF32(layout::kAnimationStartOffset, actor.animationStartPercent);
    record.SetF32(layout::kPathStartOffset, actor.pathStartPercent);
    record.SetRef(layout::kPathOffset, actor.path);
    record.SetI32(layout::kKillOnUnloadOffset, actor.killOnUnload);
    record.SetI32(layout::kHoldAtWrapOffset, actor.holdAtWrap);
    SetWindow(record, layout::kClientInfoOffset, actor.windowStart, actor.windowEnd);
    record.SetI32(layout::kDamageKindOffset, actor.damageKind);
    record.SetI32(layout::kCheckpointFlagOffset, actor.checkpointFlag);
    record.SetI32(layout::kCheckpointWordOffset, actor.checkpointWord);
    // Reserves every state entry as one block. The lists appended in the loop then land behind the
    // whole table, and state i stays at table + i * kSize.
    const size_t table = ReserveTable(record, layout::kStateTableOffset, actor.states.size(), state::kSize);
    for (size_t i = 0; i < actor.states.size(); ++i) {
        const SimpleState& s = actor.states[i];
        const size_t at = table + i * state::kSize;
        record.SetI32(at + state::kAnimationIndexOffset, s.animationIndex);
        record.SetI32(at + state::kPathLoopCountOffset, s.pathLoopCount);
        record.SetF32(at + state::kPathDurationOffset, s.pathDuration);
        record.SetI32(at + state::kAnimationLoopCountOffset, s.animationLoopCount);
        record.SetF32(at + state::kAnimationDurationOffset, s.animationDuration);
        record.SetF32(at + state::kTimeoutOffset, s.timeout);
        record.SetI32(at + state::kTouchDamageOffset, s.touchDamage);
        record.SetF32(at + state::kPushStrengthOffset, s.pushStrength);
        record.SetU32(at + state::kFlagsOffset, s.flags);
        // Lists follow in state order: the transitions of state 0, its enter messages, then those
        // of state 1. Each transition takes three words.
        if (!s.transitions.empty()) {
            PointTable(record, 0, at + state::kTransitionsOffset, s.transitions.size());
            for (const SimpleStateTransition& t : s.transitions) {
                record.U32(t.event).I32(t.target).U32(t.param);
            }
        }
        if (!s.enterMessages.empty()) {
            PointTable(record, 0, at + state::kEnterMessagesOffset, s.enterMessages.size());
            // Four words per message, in the order client, message, p1, p2.
            for (const SimpleStateEnterMessage& m : s.enterMessages) {
                record.Ref(m.client).U32(m.message).U32(m.p1).U32(m.p2);
            }
        }
    }
    AppendCharacterAt(record, layout::kCharacterOffset, actor.character);
    AppendCharacterAt(record, layout::kDeathCharacterOffset, actor.deathCharacter);
    return record;
}

RecordBuilder StateVisualRecord(const StateVisual& visual) {
    namespace layout = state_visual_record;
    namespace state = state_visual_state_record;
    RecordBuilder record;
    ActorHeader(record, visual.owner);
    // The surface is appended at the end of the record, so the padding must stop exactly at its
    // offset. The second padding then measures the new size and fills the rest.
    record.Zeros(layout::kSurfaceOffset - record.GetSize());
    AppendGroundSurface(record, visual.surface);
    record.Zeros(layout::kSize - record.GetSize());
    record.SetRef(layout::kPlacementOffset, visual.placement);
    record.SetRef(layout::kVisibilityOffset, visual.visibility);
    record.SetF32(layout::kVisualRampOffset + kPhaseRampDurationOffset, visual.visualSeconds);
    record.SetF32(layout::kPlacementRampOffset + kPhaseRampDurationOffset, visual.placementSeconds);
    SetWindow(record, layout::kClientInfoOffset, visual.windowStart, visual.windowEnd);
    record.SetI32(layout::kBodyKindOffset, visual.bodyKind);
    // Six floats in a row: min takes +0, +4 and +8, max takes +12, +16 and +20.
    for (size_t i = 0; i < 3; ++i) {
        record.SetF32(layout::kExtentOffset + 4 * i, visual.extent.min[i]);
        record.SetF32(layout::kExtentOffset + 12 + 4 * i, visual.extent.max[i]);
    }
    record.SetU32(layout::kCategoryOffset, visual.category);
    record.SetU32(layout::kCollideMaskOffset, visual.collideMask);
    const size_t table = ReserveTable(record, layout::kStateTableOffset, visual.states.size(), state::kSize);
    for (size_t i = 0; i < visual.states.size(); ++i) {
        const StateVisualState& s = visual.states[i];
        const size_t at = table + i * state::kSize;
        record.SetI32(at + state::kVisualRunsOffset, s.visualRuns);
        record.SetI32(at + state::kPlacementRunsOffset, s.placementRuns);
        record.SetF32(at + state::kVisualPhaseOffset, s.visualPhase);
        record.SetF32(at + state::kPlacementPhaseOffset, s.placementPhase);
        record.SetF32(at + state::kVisualDurationOffset, s.visualDuration);
        record.SetF32(at + state::kPlacementDurationOffset, s.placementDuration);
        record.SetI32(at + state::kBodyOffset, s.body);
        record.SetI32(at + state::kContactDamageOffset, s.contactDamage);
        // Writes every slot, not just those given, because an unused slot needs target -1 and the
        // reserved zeros would read as target 0. With two signals, slots 2 and up get value 0 and
        // target -1. Signals beyond the last slot are dropped.
        for (size_t k = 0; k < state::kSignalCount; ++k) {
            const StateVisualSignal signal = k < s.signals.size() ? s.signals[k] : StateVisualSignal{};
            record.SetU32(at + state::kSignalsOffset + k * state::kSignalSize, signal.value);
            record.SetI32(at + state::kSignalsOffset + k * state::kSignalSize + 4, signal.target);
        }
        record.SetI32(at + state::kContactTargetOffset, s.contactTarget);
        record.SetI32(at + state::kVisualWrapTargetOffset, s.visualWrapTarget);
        record.SetI32(at + state::kPlacementWrapTargetOffset, s.placementWrapTarget);
        record.SetF32(at + state::kTimeoutOffset, s.timeout);
        // One timeout and one visit limit for each index, kept in two separate arrays of three
        // words.
        for (size_t d = 0; d < 3; ++d) {
            record.SetF32(at + state::kDifficultyTimeoutsOffset + 4 * d, s.difficultyTimeouts[d]);
            record.SetI32(at + state::kVisitLimitsOffset + 4 * d, s.visitLimits[d]);
        }
        record.SetI32(at + state::kTimeoutTargetOffset, s.timeoutTarget);
        record.SetRef(at + state::kVisualOffset, s.visual);
        record.SetRef(at + state::kVisualSequenceOffset, s.visualSequence);
        record.SetRef(at + state::kPlacementSequenceOffset, s.placementSequence);
        // Unlike the signals, unused cue slots keep their zeros. The loop ends at the shorter of
        // the list and the slots, so surplus cues are dropped and cannot overwrite the fields
        // behind them.
        for (size_t k = 0; k < s.cues.size() && k < state::kCueCount; ++k) {
            const size_t cue = at + state::kCuesOffset + k * state::kCueSize;
            record.SetRef(cue + state::kCueSampleOffset, s.cues[k].sample);
            record.SetF32(cue + state::kCuePhaseOffset, s.cues[k].triggerPhase);
        }
        record.SetI32(at + state::kRedirectOffset, s.redirect);
        if (!s.enterMessages.empty()) {
            // Messages go behind the state table and the lists of earlier states. An entry here
            // has three words, one fewer than in the simple state actor, as there is no p2.
            PointTable(record, 0, at + state::kEnterMessagesOffset, s.enterMessages.size());
            for (const StateVisualEnterMessage& m : s.enterMessages) {
                record.Ref(m.client).U32(m.message).U32(m.p1);
            }
        }
    }
    return record;
}

} // namespace archive
