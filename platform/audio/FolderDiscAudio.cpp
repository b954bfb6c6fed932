/*
 * Plays numbered track files as the mixer's music. Open hands out session numbers, Play decodes a
 * file and gives it to the mixer, and the stream number that comes back is kept with the session.
 * Stop and the destructor pass that number on, so they end only music started here.
 */
#include "platform/audio/FolderDiscAudio.h"

#include "platform/Files.h"
#include "platform/TraceSink.h"
#include "platform/audio/TrackDecoder.h"

#include <cstdio>

namespace platform {
namespace {

constexpr const char* kTrackExtensions[] = {".ogg", ".flac", ".wav", ".mp3", ".opus"};
constexpr std::int32_t kFirstTrack = 1;
constexpr std::int32_t kLastTrack = 99;

} // namespace

FolderDiscAudio::FolderDiscAudio(Mixer& mixer, std::filesystem::path folder, WindowSystem& events)
    : mixer_(mixer), folder_(std::move(folder)), events_(events) {}

FolderDiscAudio::~FolderDiscAudio() {
    mixer_.StopMusic(stream_);
}

std::uint32_t FolderDiscAudio::Open() {
    std::error_code error;
    if (!std::filesystem::is_directory(folder_, error)) {
        return 0;
    }
    // Numbers start at 1, which leaves 0 to mean no disc or no playing session.
    const std::uint32_t session = nextSession_++;
    sessions_.insert(session);
    return session;
}

void FolderDiscAudio::Close(std::uint32_t session) {
    Stop(session);
    sessions_.erase(session);
}

bool FolderDiscAudio::Play(std::uint32_t session, std::int32_t track) {
    if (!sessions_.contains(session)) {
        return false;
    }
    const std::optional<std::filesystem::path> file = FindTrack(track);
    if (!file) {
        return false;
    }
    std::string error;
    // Captures the window system itself and not this object, so the window system must outlive the
    // decoder.
    std::unique_ptr<TrackDecoder> decoder = TrackDecoder::Open(
        *file, mixer_.GetOutputRate(), [&events = events_] { events.PostAppEvent(kMusicTrackEnded); }, error);
    if (!decoder) {
        WriteTrace("Disc audio: " + file->string() + ": " + error + "\n");
        return false;
    }
    // Reached only when the decoder opened; a failed Play leaves the current track running.
    stream_ = mixer_.SetMusic(std::move(decoder));
    playing_ = session;
    return true;
}

void FolderDiscAudio::Stop(std::uint32_t session) {
    if (session != 0 && session == playing_) {
        mixer_.StopMusic(stream_);
        playing_ = 0;
        stream_ = 0;
    }
}

std::optional<std::filesystem::path> FolderDiscAudio::FindTrack(std::int32_t track) const {
    if (track < kFirstTrack || track > kLastTrack) {
        return std::nullopt;
    }
    char stem[8];
    // The range check keeps this to "Track99" at most, seven characters and the terminator.
    std::snprintf(stem, sizeof stem, "Track%02d", static_cast<int>(track));
    for (const char* extension : kTrackExtensions) {
        // Extensions are tried in table order, so Track02.ogg wins over Track02.wav.
        std::optional<std::filesystem::path> found = FindInFolder(folder_, std::string(stem) + extension);
        std::error_code error;
        if (found && std::filesystem::is_regular_file(*found, error)) {
            return found;
        }
    }
    return std::nullopt;
}

} // namespace platform
