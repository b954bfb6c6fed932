/*
 * Supplies both halves of the demo's movie scene: the archive record that names the clip, and the
 * clip file itself. DemoMovie only builds the record and touches no file, while WriteDemoMovie
 * turns frame numbers into colours through WheelColour and hands the finished clip to the
 * platform's writer. The two can be called in either order, but both must keep using
 * kDemoMovieName, or the player would look for a file that was not written.
 */
#include "tools/demo/DemoMovie.h"

#include "game/front/scene/MoviePlayerRecord.h"
#include "platform/movie/MovieClip.h"
#include "tools/archive/FrontRecords.h"
#include "tools/demo/DemoFolder.h"

#include <cmath>
#include <iterator>
#include <numbers>
#include <stdexcept>

namespace demo {
namespace {

// One sound track per language of the demo ("LanguageID.txt": English, Deutsch).
constexpr double kToneHertz[] = {330.0, 392.0};
// Adding a language means changing this list and the header's count together.
static_assert(std::size(kToneHertz) == kDemoMovieSoundTracks);
constexpr int32_t kToneSampleRate = 22050;

// 0xRRGGBB of a fully saturated colour at that turn (0 to 1) round the colour wheel.
uint32_t WheelColour(double turn) {
    uint32_t colour = 0;
    for (int channel = 0; channel < 3; ++channel) {
        // Red, green and blue follow the same cosine a third of a turn apart. Turn 0 gives levels
        // 1, 0.25 and 0.25, so 0xFF4040.
        const double angle = 2 * std::numbers::pi * (turn - channel / 3.0);
        const double level = 0.5 + 0.5 * std::cos(angle);
        colour = colour << 8 | static_cast<uint32_t>(std::lround(255 * level));
    }
    return colour;
}

} // namespace

std::vector<ExtraRecord> DemoMovie() {
    archive::MoviePlayerData data;
    data.movieNames = {kDemoMovieName};
    data.sceneController = archive::Reference{kSceneControllerEntry, 1};
    return {{static_cast<int16_t>(movie_player_record::kClassId), archive::MoviePlayerRecord(data)}};
}

void WriteDemoMovie(const std::filesystem::path& output) {
    const std::filesystem::path folder = output / "Movie";
    MakeFolder(folder);
    platform::MovieClip clip;
    clip.videoCodec = "mpeg4";
    clip.width = kDemoMovieWidth;
    clip.height = kDemoMovieHeight;
    clip.framesPerSecond = kDemoMovieFramesPerSecond;
    for (int32_t frame = 0; frame < kDemoMovieFrames; ++frame) {
        // The last frame is at turn 44/45, so the first colour does not come up twice.
        clip.colours.push_back(WheelColour(static_cast<double>(frame) / kDemoMovieFrames));
    }
    clip.tones.assign(std::begin(kToneHertz), std::end(kToneHertz));
    clip.sampleRate = kToneSampleRate;
    if (!platform::WriteMovieClip(folder / kDemoMovieName, clip)) {
        throw std::runtime_error("cannot write " + (folder / kDemoMovieName).string());
    }
}

} // namespace demo
