#pragma once

#include "devices/sound/SoundInstance.h"
#include "devices/sound/SoundSequenceRecord.h"
#include "foundation/util/ByteView.h"

#include <cstdint>
#include <memory>

class IRVScopeProxy;

// Timed sound cues embedded in an owner's record (layout in SoundSequenceRecord.h), advanced along the
// owner's own clock. A sequence without cues, linked or not, does nothing.
class CSoundSequence {
public:
    // Takes the stored fields; a record shorter than 20 bytes gives a sequence without cues.
    explicit CSoundSequence(ByteView record);
    // Destroys every cue's instance, which stops its sound.
    ~CSoundSequence();
    CSoundSequence(const CSoundSequence&) = delete;
    CSoundSequence& operator=(const CSoundSequence&) = delete;

    // Builds the cues: each time divided by the rate (a rate of 0 or not finite leaves the times as stored),
    // each instance bound to its descriptor (none when the reference does not resolve to one) at position,
    // its base frequency the descriptor's; then the cursor is 0. A cue array that does not fit the base is
    // traced and leaves the sequence without cues. Only the first call builds.
    void Link(ByteView base, IRVScopeProxy* resolver, const float* position);

    // Plays, in array order from the cursor, every cue whose time is at or before t.
    void AdvanceTo(float t);
    // Cursor 0, then (unless t is 0) past every cue in order whose time is at or before t, without playing.
    void Seek(float t);
    void StopAll();
    // Every cue's frequency becomes factor x its base frequency.
    void ScaleFrequency(float factor);
    void SetPosition(const float* position);

    int32_t GetCursor() const { return cursor_; }
    int32_t GetCueCount() const { return count_; }

private:
    struct Cue {
        float time = 0.0f;
        CSoundInstance instance;
        float baseFrequency = 0.0f;
    };

    float rate_;
    int32_t cursor_;
    uint32_t packedCues_;
    std::unique_ptr<Cue[]> cues_;
    int32_t count_ = 0;
};
