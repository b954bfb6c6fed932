#pragma once

#include "platform/audio/DiscAudio.h"
#include "platform/audio/Mixer.h"
#include "platform/window/WindowSystem.h"

#include <filesystem>
#include <optional>
#include <set>

namespace platform {

// The disc as a folder of track files: track n is "TrackNN" (two digits) with one of the extensions
// ".ogg", ".flac", ".wav", ".mp3", ".opus", names matched without regard to case, decoded into the mixer's
// music stream. While the folder does not exist there is no disc.
class FolderDiscAudio final : public DiscAudio {
public:
    FolderDiscAudio(Mixer& mixer, std::filesystem::path folder, WindowSystem& events);
    // Stops the track it plays; music that another user of the mixer put in its place is left alone.
    ~FolderDiscAudio() override;
    FolderDiscAudio(const FolderDiscAudio&) = delete;
    FolderDiscAudio& operator=(const FolderDiscAudio&) = delete;

    std::uint32_t Open() override;
    void Close(std::uint32_t session) override;
    bool Play(std::uint32_t session, std::int32_t track) override;
    void Stop(std::uint32_t session) override;

private:
    std::optional<std::filesystem::path> FindTrack(std::int32_t track) const;

    Mixer& mixer_;
    std::filesystem::path folder_;
    WindowSystem& events_;
    std::set<std::uint32_t> sessions_;
    std::uint32_t nextSession_ = 1;
    // The session whose track plays, and the music stream it plays on.
    std::uint32_t playing_ = 0;
    std::uint64_t stream_ = 0;
};

} // namespace platform
