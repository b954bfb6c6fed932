/*
 * Plays disc audio by combining one track number shared by all players with a device session per
 * player. The device is fetched anew for each operation, so a missing one is handled on the spot.
 */
#include "core/io/CDTrackPlayer.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/io/SpuManagerInterface.h"
#include "platform/audio/AudioServices.h"

namespace {

constexpr float kOpeningVolume = 0.5f;

constexpr int32_t kStartTrack = 1;

int32_t currentTrack = kStartTrack;

} // namespace

CCDTrackPlayer::CCDTrackPlayer() {
    if (platform::DiscAudio* disc = platform::GetDiscAudio()) {
        session_ = disc->Open();
    }
    if (session_ != 0) {
        SetVolume(kOpeningVolume);
    }
}

// What Stop does, and also without a track, so no session outlives its player.
CCDTrackPlayer::~CCDTrackPlayer() {
    CloseSession();
}

void CCDTrackPlayer::SetTrack(int32_t track) {
    currentTrack = track;
}

void CCDTrackPlayer::ResetCurrentTrack() {
    currentTrack = kStartTrack;
}

int32_t CCDTrackPlayer::Play() {
    if (currentTrack == kNoTrack) {
        return kNoTrack;
    }
    platform::DiscAudio* disc = platform::GetDiscAudio();
    // The device receives the low eight bits of the track: 258 would arrive as 2.
    if (disc && disc->Play(session_, currentTrack & 0xFF)) {
        return 0;
    }
    CloseSession();
    return kPlayFailed;
}

int32_t CCDTrackPlayer::Stop() {
    // Returning here leaves the session open, so Play can still use it after SetTrack picks a
    // track.
    if (currentTrack == kNoTrack) {
        return kNoTrack;
    }
    CloseSession();
    return 0;
}

void CCDTrackPlayer::CloseSession() {
    platform::DiscAudio* disc = platform::GetDiscAudio();
    if (disc && session_ != 0) {
        disc->Close(session_);
    }
}

void CCDTrackPlayer::SetVolume(float level) {
    // Without an SPU manager in reach the level is dropped, not remembered.
    if (auto* spu = GetInterfaceAs<IRVSpuManager>(SpuManagerId, IRVSpuManagerId)) {
        spu->SetCDAudioVolume(level);
    }
}
