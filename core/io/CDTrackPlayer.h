#pragma once

#include "core/component/AbsClient.h"
#include "core/resource/ResourceObject.h"

#include <cstdint>

inline constexpr int16_t CDTrackPlayerTypeId = 8002;

// Plays the disc's audio tracks through the platform's disc-audio device. The current track number is shared
// by every player (1 at program start, -1 none); each player has its own session on the device, so one
// player never closes or takes over another's. The main loop plays the track again when it ends.
class CCDTrackPlayer : public CAbsClient, public CResourceObject {
public:
    // Opens a session (none without a disc) and, when it opened, sets the disc volume to 0.5.
    CCDTrackPlayer();
    // Stops and closes the session, whatever the track.
    ~CCDTrackPlayer() override;
    CCDTrackPlayer(const CCDTrackPlayer&) = delete;
    CCDTrackPlayer& operator=(const CCDTrackPlayer&) = delete;

    static constexpr int32_t kNoTrack = -1;
    // Play's answer when the track cannot be played.
    static constexpr int32_t kPlayFailed = 1;

    void SetTrack(int32_t track);
    // Makes track 1 current again, as at program start.
    static void ResetCurrentTrack();
    // Plays the current track from its start to its end: 0, or kNoTrack without a track. When the device
    // refuses, the session is closed and kPlayFailed is the answer.
    int32_t Play();
    // Stops the track and closes the session: 0, or kNoTrack without a track. The player is spent: every
    // later Play fails.
    int32_t Stop();
    int16_t GetReserved() { return 0; }
    // Sets the CD-audio line volume (0..1) through the SPU manager.
    void SetVolume(float level);

private:
    // Closing again does nothing: the session keeps its number, so a spent player never reaches another's.
    void CloseSession();

    uint32_t session_ = 0;
};
