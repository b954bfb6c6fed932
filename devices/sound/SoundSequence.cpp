/*
 * Plays timed sound cues along a clock the owner passes in. The constructor only reads the record;
 * Link builds the cues and must run before any can play. AdvanceTo moves the cursor forward only,
 * so going back in time needs Seek or StopAll first.
 */
#include "devices/sound/SoundSequence.h"

#include "core/resource/Resolve.h"
#include "devices/sound/SampleDescriptor.h"
#include "foundation/util/Trace.h"

#include <cmath>

CSoundSequence::CSoundSequence(ByteView record)
    : rate_(record.F32(kSoundSequenceRateOffset)), cursor_(record.I32(kSoundSequenceCursorOffset)),
      packedCues_(record.Has(0, kSoundSequenceRecordSize) ? record.U32(kSoundSequenceCuesOffset) : 0) {}

CSoundSequence::~CSoundSequence() = default;

void CSoundSequence::Link(ByteView base, IRVScopeProxy* resolver, const float* position) {
    if (packedCues_ == 0 || cues_) {
        return;
    }
    // For example, 0x00030014 means 3 cues starting 20 bytes from the base, which must then hold
    // 20 + 3 x 40 = 140 bytes.
    const size_t offset = packedCues_ & 0xFFFF;
    const int32_t count = static_cast<int32_t>(packedCues_ >> 16);
    if (!base.Has(offset, static_cast<size_t>(count) * kSoundCueSize)) {
        TraceFormat("CSoundSequence: %d cues at offset %zu run past the record\n", count, offset);
        return;
    }
    const bool divides = rate_ != 0.0f && std::isfinite(rate_);
    cues_ = std::make_unique<Cue[]>(static_cast<size_t>(count));
    count_ = count;
    for (int32_t i = 0; i < count; ++i) {
        const ByteView stored = base.Sub(offset + static_cast<size_t>(i) * kSoundCueSize, kSoundCueSize);
        Cue& cue = cues_[i];
        // A stored time of 30 with a rate of 15 becomes 2.0.
        cue.time = divides ? stored.F32(kSoundCueTimeOffset) / rate_ : stored.F32(kSoundCueTimeOffset);
        cue.instance.Bind(
            ResolveAs<CSampleDescriptor>(resolver, stored.U32(kSoundCueDescriptorOffset), "CSoundSequence"));
        // Must follow Bind, which clears the position.
        cue.instance.SetPosition(position);
        cue.baseFrequency = cue.instance.GetFrequency();
    }
    cursor_ = 0;
}

void CSoundSequence::AdvanceTo(float t) {
    if (!cues_) {
        return;
    }
    // Stops at the first later cue, so array order matters: with times 1, 3, 2 and t = 2, only the
    // first cue plays.
    while (cursor_ >= 0 && cursor_ < count_ && cues_[cursor_].time <= t) {
        cues_[cursor_].instance.Play();
        ++cursor_;
    }
}

void CSoundSequence::Seek(float t) {
    cursor_ = 0;
    // At t = 0 the cursor stays at 0, so a cue at time 0 still plays on the next AdvanceTo.
    if (t == 0.0f || !cues_) {
        return;
    }
    while (cursor_ < count_ && cues_[cursor_].time <= t) {
        ++cursor_;
    }
}

void CSoundSequence::StopAll() {
    for (int32_t i = 0; i < count_; ++i) {
        cues_[i].instance.Stop();
    }
    Seek(0.0f);
}

void CSoundSequence::ScaleFrequency(float factor) {
    for (int32_t i = 0; i < count_; ++i) {
        // Starts from the base frequency, so repeated calls do not compound.
        cues_[i].instance.SetFrequency(factor * cues_[i].baseFrequency);
    }
}

void CSoundSequence::SetPosition(const float* position) {
    for (int32_t i = 0; i < count_; ++i) {
        cues_[i].instance.SetPosition(position);
    }
}
