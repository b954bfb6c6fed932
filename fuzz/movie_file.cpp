// Arbitrary bytes as a movie file: opened with whatever format FFmpeg finds in them, then played for a
// bounded number of frames into a small 565 surface, the sound going to a mixer that is pulled as it plays.
#include "platform/FileHandle.h"
#include "platform/audio/Mixer.h"
#include "platform/movie/Movie.h"
#include "platform/movie/MoviePacer.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kWidth = 64, kHeight = 48;
constexpr std::uint32_t kFramesPlayed = 32;
constexpr std::uint32_t kMixerRate = 22050;

const std::filesystem::path& MovieFile() {
    static const testing_support::TempFolder folder;
    static const std::filesystem::path path = folder.Path() / "movie";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream(MovieFile(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    platform::ManualMoviePacer pacer;
    platform::Mixer mixer(kMixerRate);
    std::string error;
    auto movie = platform::Movie::Open(platform::FileHandle::OpenForReading(MovieFile()),
                                       size > 0 ? data[0] % 3 : 0, &mixer, pacer, error);
    if (!movie) {
        return 0;
    }
    std::vector<std::uint8_t> surface(2 * kWidth * kHeight);
    const platform::MovieTarget target{surface.data(), 2 * kWidth, kWidth, kHeight,
                                       platform::MovieSurfaceType::Rgb565};
    const platform::MovieRect rect{0, 0, std::min(movie->Width(), kWidth),
                                   std::min(movie->Height(), kHeight)};
    std::vector<float> sound(2 * 256);
    for (std::uint32_t frame = 0; frame < kFramesPlayed && movie->FrameNumber() < movie->FrameCount();
         ++frame) {
        while (movie->Wait()) {
        }
        if (movie->DoFrame()) {
            movie->CopyToBuffer(target, rect);
        }
        movie->NextFrame();
        mixer.Mix(sound.data(), sound.size() / 2);
    }
    return 0;
}
