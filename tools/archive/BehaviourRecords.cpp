/*
 * Builds the binary records of the state-actor behaviours from plain structs, placing fields by
 * the offsets of the record layouts. A builder first calls BehaviourBase with the full fixed size
 * of its record, which zeroes that part, fills in the common fields and appends the variable
 * tables behind it. The builder then overwrites its own fields inside the fixed part. The size
 * must therefore be right from the start: the tables begin where the fixed part ends, and their
 * offsets are already stored when the specific fields are set.
 */
#include "tools/archive/BehaviourRecords.h"

#include "devices/sound/SoundSequenceRecord.h"
#include "game/world/behaviour/BehaviorRecord.h"

namespace archive {

namespace {

namespace layout = behavior_record;

// Packs a table's byte offset into the low half and its entry count into the high half: offset
// 0x120 with 3 entries gives 0x00030120. Both must fit in 16 bits, or the offset would run into
// the count.
uint32_t TableWord(size_t offset, size_t count) {
    return static_cast<uint32_t>(offset) | static_cast<uint32_t>(count) << 16;
}

// Writes N consecutive floats four bytes apart, with N taken from the array type, so a box of six
// covers 24 bytes. Those bytes must lie within the record already.
template <size_t N>
void SetFloats(RecordBuilder& record, size_t offset, const std::array<float, N>& values) {
    for (size_t i = 0; i < N; ++i) {
        record.SetF32(offset + i * 4, values[i]);
    }
}

// The base fields in a record of size bytes; the tables and the sound cues follow the fixed part.
RecordBuilder BehaviourBase(const Behaviour& base, size_t size) {
    RecordBuilder record;
    // Creates the whole fixed part, including the fields the calling builder sets later. Fields
    // that stay unset read as zero, and the first table starts at offset size.
    record.Zeros(size);
    record.SetI32(layout::kAnimationIndexOffset, base.animationIndex);
    for (size_t i = 0; i < base.difficultyValues.size(); ++i) {
        record.SetU32(layout::kDifficultyValuesOffset + i * 4, base.difficultyValues[i]);
    }
    record.SetF32(layout::kTimeoutOffset, base.timeout);
    record.SetRef(layout::kClientOffset, base.client);
    record.SetI32(layout::kRampFlagOffset, base.rampFlag);
    record.SetRef(layout::kTrackedActorOffset, base.trackedActor);
    record.SetI32(layout::kReleaseFlagOffset, base.releaseFlag);
    record.SetI32(layout::kKillFlagOffset, base.killFlag);
    record.SetI32(layout::kCollisionModeOffset, base.collisionMode);
    record.SetU32(layout::kStateWordBOffset, base.stateWordB);
    record.SetU32(layout::kStateWordCOffset, base.stateWordC);
    record.SetI32(layout::kFlickerFlagOffset, base.flickerFlag);
    record.SetI32(layout::kReverseFlagOffset, base.reverseFlag);
    // An empty list leaves the table word at zero, so offset and count are both 0 and no entries
    // are appended.
    if (!base.transitions.empty()) {
        // GetSize must be read before the entries are appended, because the current end of the
        // record is where the table will start.
        record.SetU32(layout::kTransitionsOffset, TableWord(record.GetSize(), base.transitions.size()));
        for (const BehaviourTransition& transition : base.transitions) {
            record.U32(transition.event).Ref(transition.target).U32(transition.param);
        }
    }
    // This table begins wherever the transitions ended, or directly behind the fixed part when
    // there are none. Its entries lead with the target, whereas a transition leads with its event.
    if (!base.enterMessages.empty()) {
        record.SetU32(layout::kEnterMessagesOffset, TableWord(record.GetSize(), base.enterMessages.size()));
        for (const BehaviourEnterMessage& message : base.enterMessages) {
            record.Ref(message.target).U32(message.message).U32(message.p1);
        }
    }
    // The sound sequence is embedded in the behaviour record and its field offsets count from its
    // own start, so this base is added to them.
    const size_t sequence = layout::kSoundSequenceOffset;
    record.SetF32(sequence + kSoundSequenceRateOffset, base.soundRate);
    // Rate and cue count are written even without sounds, which gives a count of 0 beside an empty
    // table word.
    record.SetI32(sequence + kSoundSequenceCueCountOffset, static_cast<int32_t>(base.sounds.size()));
    if (!base.sounds.empty()) {
        // The cue count is stored a second time here, in the upper half of the word, and must
        // agree with the count field. The table offset counts from the start of the behaviour
        // record, not of the sequence.
        record.SetU32(sequence + kSoundSequenceCuesOffset, TableWord(record.GetSize(), base.sounds.size()));
        for (const BehaviourSoundCue& cue : base.sounds) {
            // The zeroed room belongs to the entry: leaving it out would move the following cues
            // to the wrong places.
            record.F32(cue.time).Ref(cue.sample).Zeros(kSoundCueRoomSize);
        }
    }
    return record;
}

// Shared by the follow and guard records, whose tracking fields sit at the same offsets. It only
// overwrites bytes, so BehaviourBase has to run first with a size that covers them.
void SetTracking(RecordBuilder& record, const TrackingFields& tracking) {
    namespace t = tracking_behavior_record;
    record.SetRef(t::kTargetOffset, tracking.target);
    SetFloats(record, t::kAnchorBoxOffset, tracking.anchorBox);
    record.SetRef(t::kAnchorOffset, tracking.anchor);
    record.SetF32(t::kHalfTurnSpeedOffset, tracking.halfTurnSpeed);
    record.SetF32(t::kHalfTurnRateOffset, tracking.halfTurnRate);
    record.SetF32(t::kZeroErrorRateOffset, tracking.zeroErrorRate);
    record.SetF32(t::kFarDistanceOffset, tracking.farDistance);
    record.SetF32(t::kNearDistanceOffset, tracking.nearDistance);
}

} // namespace

// Adds the speeds to the common and tracking fields; they are passed as a separate array because
// TrackingFields has none.
RecordBuilder FollowBehaviourRecord(const Behaviour& base, const TrackingFields& tracking,
                                    const std::array<float, 3>& speeds) {
    RecordBuilder record = BehaviourBase(base, follow_behavior_record::kSize);
    SetTracking(record, tracking);
    SetFloats(record, follow_behavior_record::kSpeedsOffset, speeds);
    return record;
}

// Tracking comes from the same helper as in the follow record; the guarded reference and the two
// speed sets go to offsets of the guard layout.
RecordBuilder GuardBehaviourRecord(const Behaviour& base, const TrackingFields& tracking,
                                   const GuardFields& guard) {
    namespace g = guard_behavior_record;
    RecordBuilder record = BehaviourBase(base, g::kSize);
    SetTracking(record, tracking);
    record.SetRef(g::kGuardedOffset, guard.guarded);
    SetFloats(record, g::kChaseSpeedsOffset, guard.chaseSpeeds);
    SetFloats(record, g::kReturnSpeedsOffset, guard.returnSpeeds);
    record.SetF32(g::kGuardDistanceOffset, guard.guardDistance);
    record.SetF32(g::kAlignmentLimitOffset, guard.alignmentLimit);
    return record;
}

// Aiming has no anchor or anchor box, so it does not use SetTracking; its similarly named turn and
// distance fields have offsets of their own.
RecordBuilder AimBehaviourRecord(const Behaviour& base, const AimFields& aim) {
    namespace a = aim_behavior_record;
    RecordBuilder record = BehaviourBase(base, a::kSize);
    record.SetRef(a::kTargetOffset, aim.target);
    record.SetF32(a::kHalfTurnRateOffset, aim.halfTurnRate);
    record.SetF32(a::kZeroErrorRateOffset, aim.zeroErrorRate);
    SetFloats(record, a::kProjectileSpeedsOffset, aim.projectileSpeeds);
    record.SetF32(a::kFarDistanceOffset, aim.farDistance);
    record.SetF32(a::kNearDistanceOffset, aim.nearDistance);
    return record;
}

// Distances and rates are stored as given, with no check of their order, so the caller must supply
// consistent near and far or smallest and largest values.
RecordBuilder ShootBehaviourRecord(const Behaviour& base, const ShootFields& shoot) {
    namespace s = shoot_behavior_record;
    RecordBuilder record = BehaviourBase(base, s::kSize);
    record.SetRef(s::kTargetOffset, shoot.target);
    record.SetRef(s::kProjectileOffset, shoot.projectile);
    record.SetF32(s::kLargestRateOffset, shoot.largestRate);
    record.SetF32(s::kSmallestRateOffset, shoot.smallestRate);
    SetFloats(record, s::kProjectileSpeedsOffset, shoot.projectileSpeeds);
    record.SetF32(s::kShotPhaseOffset, shoot.shotPhase);
    record.SetF32(s::kFarDistanceOffset, shoot.farDistance);
    record.SetF32(s::kNearDistanceOffset, shoot.nearDistance);
    record.SetI32(s::kBoneOffset, shoot.bone);
    record.SetF32(s::kAimHeightOffset, shoot.aimHeight);
    record.SetF32(s::kArcOffset, shoot.arc);
    return record;
}

// Has no fields of its own: the record is the common part at this layout's size, followed by the
// tables.
RecordBuilder AnimPlayBehaviourRecord(const Behaviour& base) {
    return BehaviourBase(base, anim_play_behavior_record::kSize);
}

RecordBuilder SplinePlayBehaviourRecord(const Behaviour& base, float pathTime, int32_t restartFlag,
                                        Reference path) {
    namespace s = spline_play_behavior_record;
    RecordBuilder record = BehaviourBase(base, s::kSize);
    // The sign carries the direction of travel, so the value is stored without clamping.
    record.SetF32(s::kPathTimeOffset, pathTime);
    record.SetI32(s::kRestartFlagOffset, restartFlag);
    record.SetRef(s::kPathOffset, path);
    return record;
}

// Repeats the steering fields at offsets of its own layout instead of sharing SetTracking. The
// area box defaults to all zeros, unlike the wide default anchor box of TrackingFields, so a
// caller that wants an area has to fill it in.
RecordBuilder FleeBehaviourRecord(const Behaviour& base, const FleeFields& flee) {
    namespace f = flee_behavior_record;
    RecordBuilder record = BehaviourBase(base, f::kSize);
    record.SetRef(f::kThreatOffset, flee.threat);
    SetFloats(record, f::kAreaBoxOffset, flee.areaBox);
    record.SetRef(f::kAnchorOffset, flee.anchor);
    SetFloats(record, f::kSpeedsOffset, flee.speeds);
    record.SetF32(f::kHalfTurnSpeedOffset, flee.halfTurnSpeed);
    record.SetF32(f::kHalfTurnRateOffset, flee.halfTurnRate);
    record.SetF32(f::kZeroErrorRateOffset, flee.zeroErrorRate);
    record.SetF32(f::kFarDistanceOffset, flee.farDistance);
    record.SetF32(f::kNearDistanceOffset, flee.nearDistance);
    record.SetF32(f::kInnerRatioOffset, flee.innerRatio);
    return record;
}

// The offset takes three floats, 12 bytes, inside the fixed part.
RecordBuilder PlayAnimThenMoveBehaviourRecord(const Behaviour& base, const std::array<float, 3>& offset) {
    RecordBuilder record = BehaviourBase(base, play_anim_then_move_behavior_record::kSize);
    SetFloats(record, play_anim_then_move_behavior_record::kMoveOffsetOffset, offset);
    return record;
}

} // namespace archive
