#pragma once

#include "tools/archive/RecordBuilder.h"

#include <cstdint>

// Record builders of the sound props (10500, 10501) and the track-position display (10812).
namespace archive {

struct Speaker {
    Reference placement; // a transformation
    Reference sample;    // a sample descriptor
    bool loop = false;
    bool active = true;
};
RecordBuilder SpeakerRecord(const Speaker& speaker);

// A loudspeaker looping over loopSeconds along the track, with an empty sound sequence.
RecordBuilder LoudSpeakerRecord(Reference track, float loopSeconds);

RecordBuilder TrackPositionRecord(Reference font);

} // namespace archive
