#pragma once

#include "devices/movie/MovieStreamDevice.h"
#include "platform/movie/Movie.h"
#include "platform/movie/MoviePacer.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// Plays one movie file into the render frame's back buffer, one frame per update, centred in the back
// buffer's 555 or 565 layout (a movie larger than the surface is scaled down to fit), with the chosen sound
// track through the mixer. Each update waits until the next frame is due, copies it and sets
// MovieFrameDrawn, so the next Present shows it. The movie ends after its last frame has been shown, when
// its file cannot be read on, when the back buffer cannot be locked and when the back buffer is not a
// 555 or 565 surface.
class CMovieStreamer final : public IRVMovieStreamDevice {
public:
    // Longest name OpenMovieFile builds, with its terminator.
    static constexpr size_t kMovieNameSize = 520;
    // Frames an update may go through without showing one (frames that cannot be decoded or copied)
    // before it gives the frame loop back.
    static constexpr int kFramesPerUpdate = 8;

    // The pacer must outlive the streamer.
    explicit CMovieStreamer(platform::MoviePacer& pacer);
    // Closes the movie.
    ~CMovieStreamer() override;
    CMovieStreamer(const CMovieStreamer&) = delete;
    CMovieStreamer& operator=(const CMovieStreamer&) = delete;

    // Opens the location's movie (closing one opened before) with the sound track set last; the movie
    // plays when it opened. The receiver and the offset are not used.
    void StartStream(IRVLocation* location, IRVStreamReceiver* receiver, uint32_t byteOffset) override;
    // Stop and Finish end the movie; it stays open until the streamer is deleted.
    void Stop() override { playing_ = 0; }
    void Finish() override { playing_ = 0; }
    int32_t IsBusy() override { return playing_; }
    int32_t IsIdle() override { return IsBusy() == 0 ? 1 : 0; }
    // Shows the next frame of a playing movie.
    void Update() override;
    // Does nothing.
    uint32_t Read(void*, uint32_t) override { return 0; }

    void Setup(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) override;
    void SetSoundTrack(uint32_t track) override;
    // Sound track 0 again for every streamer, as at program start.
    static void ResetSoundTrack();
    // Null, with a trace, when the media folder and the name make kMovieNameSize characters or more.
    IRVLocation* OpenMovieFile(const char* name) override;

private:
    platform::MoviePacer& pacer_;
    int32_t playing_ = 0;
    std::unique_ptr<platform::Movie> movie_;
    platform::MovieSurfaceType copyType_ = platform::MovieSurfaceType::Unsupported;
};

// The movie streamer the programs' device provider hands out: paced by the steady clock.
std::unique_ptr<IRVStreamDevice> MakeMovieStreamer();
