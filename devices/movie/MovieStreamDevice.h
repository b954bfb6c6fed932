#pragma once

#include "core/io/StreamDevice.h"

#include <cstdint>

class IRVLocation;

// A stream device that plays a movie file into the display's back buffer, one frame per update. The
// device control creates one per movie; the caller sets the sound track, sets up the surface, starts the
// stream on the movie's location and updates it every frame until it is no longer busy.
class IRVMovieStreamDevice : public IRVStreamDevice {
public:
    // Reads the back buffer's pixel layout; the values are not used.
    virtual void Setup(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) = 0;
    // The sound track the next start plays, for every movie streamer.
    virtual void SetSoundTrack(uint32_t track) = 0;
    // The location naming the file of that name in the render frame's media folder.
    virtual IRVLocation* OpenMovieFile(const char* name) = 0;
};
