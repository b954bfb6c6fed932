#pragma once

#include <cstdint>

namespace platform {

// The disc-audio device: the audio tracks of the game disc, played one at a time into the music stream.
// Every open gives a session of its own; closing a session never touches another one. Main thread only.
class DiscAudio {
public:
    virtual ~DiscAudio() = default;

    // A new session, or 0 when there is no disc.
    virtual std::uint32_t Open() = 0;
    // Stops the session's track and ends the session; unknown and closed sessions are ignored.
    virtual void Close(std::uint32_t session) = 0;
    // Plays track 1..99 from its start to its end in place of whatever plays; when it has played to its
    // end, kMusicTrackEnded is posted to the main thread. False when the session is not open or the track
    // cannot be played.
    virtual bool Play(std::uint32_t session, std::int32_t track) = 0;
    // Stops the track when this session started it.
    virtual void Stop(std::uint32_t session) = 0;
};

} // namespace platform
