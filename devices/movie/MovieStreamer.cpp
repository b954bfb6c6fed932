/*
 * Decodes a movie frame by frame and copies each frame into the locked back buffer. Setup records
 * the back buffer's pixel layout, StartStream opens the file, and Update then shows frames until
 * playing_ drops to 0. Setup has to come before the first Update, because a layout that was not
 * recorded, or that has changed since, ends the movie. The sound track is shared by all streamers
 * and read only when a movie is opened, so changing it does not affect one already playing.
 */
#include "devices/movie/MovieStreamer.h"

#include "core/io/Location.h"
#include "devices/movie/MoviePlacement.h"
#include "foundation/util/Trace.h"
#include "graphics/RenderFrame.h"
#include "platform/Files.h"
#include "platform/WindowsPath.h"
#include "platform/audio/AudioServices.h"

#include <string>

namespace {

// The track the next start plays, shared by every streamer.
uint32_t soundTrack = 0;

platform::DisplaySurface* BackBuffer() {
    RenderFrame* frame = GetRenderFrame();
    return frame ? frame->GetBackBuffer() : nullptr;
}

// The location's open file; a location that only names its file gets it found by that name. Null with what
// happened.
std::shared_ptr<const platform::FileHandle> MovieFile(const IRVLocation& location, std::string& error) {
    if (auto file = location.GetFile()) {
        return file;
    }
    const char* name = location.GetName();
    const auto path = platform::IsWindowsPath(name) ? platform::ResolveWindowsPath(name)
                                                    : platform::FindInFolder(GetLocationFolder(), name);
    if (!path) {
        error = "file not found";
        return nullptr;
    }
    return platform::FileHandle::OpenForReading(*path, error);
}

} // namespace

CMovieStreamer::CMovieStreamer(platform::MoviePacer& pacer) : pacer_(pacer) {}

CMovieStreamer::~CMovieStreamer() = default;

void CMovieStreamer::StartStream(IRVLocation* location, IRVStreamReceiver*, uint32_t) {
    Trace("CMovieStreamer::StartStream(...)\n");
    // The old movie goes first, so a failed open leaves none behind and playing_ becomes 0.
    movie_.reset();
    std::string error = "no location";
    if (location) {
        auto file = MovieFile(*location, error);
        if (file) {
            movie_ = platform::Movie::Open(std::move(file), soundTrack, platform::GetMixer(), pacer_, error);
        }
    }
    if (!movie_) {
        TraceFormat("CMovieStreamer::StartStream: %s: %s\n", location ? location->GetName() : "",
                    error.c_str());
    }
    playing_ = movie_ ? 1 : 0;
}

void CMovieStreamer::Setup(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {
    Trace("CMovieStreamer::Setup(...)\n");
    if (platform::DisplaySurface* surface = BackBuffer()) {
        copyType_ = platform::MovieSurfaceTypeOf(surface->Format());
    }
}

void CMovieStreamer::SetSoundTrack(uint32_t track) {
    soundTrack = track;
}

void CMovieStreamer::ResetSoundTrack() {
    soundTrack = 0;
}

IRVLocation* CMovieStreamer::OpenMovieFile(const char* name) {
    RenderFrame* frame = GetRenderFrame();
    std::string path = frame ? frame->GetMediaFolder() : std::string();
    path += name ? name : "";
    // size() leaves out the terminator, so the longest path accepted has 519 characters.
    if (path.size() >= kMovieNameSize) {
        TraceFormat("CMovieStreamer::OpenMovieFile: a name of %zu characters or more, refused\n",
                    kMovieNameSize);
        return nullptr;
    }
    return FindOrCreateLocation(path.c_str());
}

void CMovieStreamer::Update() {
    Trace("CMovieStreamer::Update()\n");
    if (!movie_ || !playing_) {
        return;
    }
    platform::DisplaySurface* surface = BackBuffer();
    if (!surface || copyType_ == platform::MovieSurfaceType::Unsupported ||
        platform::MovieSurfaceTypeOf(surface->Format()) != copyType_) {
        Trace("CMovieStreamer::Update: no 555 or 565 back buffer, the movie ends\n");
        playing_ = 0;
        return;
    }
    for (int attempt = 0; attempt < kFramesPerUpdate; ++attempt) {
        // Checked before a frame is shown, so the movie ends on the update after its last frame
        // and that frame gets its full turn on screen.
        if (movie_->FrameNumber() >= movie_->FrameCount()) {
            playing_ = 0;
            return;
        }
        // The loop has no body: it holds the caller until the pacer says the frame is due.
        while (movie_->Wait()) {
        }
        // A frame that cannot be decoded is skipped and uses up one of the attempts.
        if (!movie_->DoFrame()) {
            movie_->NextFrame();
            continue;
        }
        platform::SurfaceLock lock;
        if (!surface->Lock(lock) || !lock.bits) {
            playing_ = 0;
            return;
        }
        const platform::MovieRect rect =
            PlaceMovie(lock.width, lock.height, movie_->Width(), movie_->Height());
        const bool copied =
            movie_->CopyToBuffer({lock.bits, lock.pitch, lock.width, lock.height, copyType_}, rect);
        if (copied) {
            MovieFrameDrawn = 1;
        }
        // Reached whether or not the copy worked, so the surface never stays locked. Moving on
        // after a failed copy keeps the next attempt from repeating the same frame.
        surface->Unlock();
        movie_->NextFrame();
        if (copied) {
            return;
        }
    }
}

std::unique_ptr<IRVStreamDevice> MakeMovieStreamer() {
    // Static because the streamers keep only a reference to the pacer; all those made here share
    // it.
    static platform::SteadyMoviePacer pacer;
    return std::make_unique<CMovieStreamer>(pacer);
}
