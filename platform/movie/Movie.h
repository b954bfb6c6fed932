#pragma once

#include "platform/FileHandle.h"
#include "platform/audio/Mixer.h"
#include "platform/movie/MoviePacer.h"
#include "platform/movie/MovieSurface.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// One movie file played frame by frame: any file FFmpeg reads with a video track (the game's own movies
// among them). The caller waits until the next frame is due, decodes it, copies it into 16-bit surface
// memory and moves on to the next frame. The chosen sound track plays through the mixer while the movie
// is open. A file that cannot be read ends the movie: its frame count drops to the frames it gave.
class Movie {
public:
    // The largest width and height of a movie.
    static constexpr std::int32_t kLargestSide = 4096;
    // Frame rates outside this range, or none, play at the default rate.
    static constexpr std::int32_t kSlowestRate = 1;
    static constexpr std::int32_t kFastestRate = 240;
    static constexpr std::int32_t kDefaultRate = 30;
    // After this many frames in a row that cannot be decoded the movie counts as ended.
    static constexpr std::uint32_t kFailedFramesToEnd = 1000;

    // Null, with the reason, when the file holds no video track that can be decoded. Sound track n is the
    // track whose number is n in the game's own movie files and the n-th sound track (from 0) in any other
    // file; without such a track, or without a mixer, the movie plays silent. The pacer must outlive the
    // movie. Nothing the file names is opened.
    static std::unique_ptr<Movie> Open(std::shared_ptr<const FileHandle> file, std::uint32_t soundTrack,
                                       Mixer* mixer, MoviePacer& pacer, std::string& error);
    ~Movie();
    Movie(const Movie&) = delete;
    Movie& operator=(const Movie&) = delete;

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    // Frames of the movie: as its file says, or unknown (the largest count) until the file ends.
    std::uint32_t FrameCount() const { return frameCount_; }
    // The frame that is next, from 0; the movie is over when it reaches the frame count.
    std::uint32_t FrameNumber() const { return frameNumber_; }

    // True while the current frame is not due yet, after pausing until it is. The first call starts the
    // movie's clock; a frame is due at its number times the frame time.
    bool Wait();
    // Decodes the current frame; false when it cannot be decoded, and at the end of the file.
    bool DoFrame();
    // Copies the decoded frame into that rectangle of the target, scaled to its size; false, with nothing
    // written, when there is no decoded frame or it cannot be copied there.
    bool CopyToBuffer(const MovieTarget& target, const MovieRect& rect);
    // Moves on to the next frame, unless the movie is over.
    void NextFrame();

private:
    struct Codec;
    Movie(std::unique_ptr<Codec> codec, MoviePacer& pacer);
    // Reads one packet into the decoders; false once the file has ended.
    bool Feed();
    void End() { frameCount_ = frameNumber_; }

    std::unique_ptr<Codec> codec_;
    MoviePacer& pacer_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::uint32_t frameCount_ = 0;
    std::uint32_t frameNumber_ = 0;
    std::uint32_t failedInARow_ = 0;
    std::int64_t rateNumerator_ = kDefaultRate;
    std::int64_t rateDenominator_ = 1;
    bool clockStarted_ = false;
    std::uint64_t clockStart_ = 0;
};

} // namespace platform
