/*
 * Gives the demo's scenes their music: DemoTrackName looks up the name that goes into the scene
 * data, and WriteDemoMusic synthesises the wave files those names lead to. Both walk
 * kDemoSceneTracks, so a scene added there gets its name and its file together. The track number
 * found from a name decides both the file's name and the pitch of its tune.
 */
#include "tools/demo/DemoMusic.h"

#include "game/front/scene/DiscTracks.h"
#include "tools/archive/ArchiveWriter.h"
#include "tools/demo/DemoFolder.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace demo {
namespace {

constexpr uint32_t kSampleRate = 22050;
constexpr double kNoteSeconds = 0.25;
// Semitones above the track's root of the eight notes of a tune, played twice.
constexpr int kTune[] = {0, 4, 7, 12, 7, 4, 0, -5};
constexpr int kRepeats = 2;
constexpr double kAmplitude = 6000.0;

// Evaluated by the compiler, so a misspelt track name stops the build and WriteDemoMusic need not
// test for kNoTrack.
constexpr bool NamesKnownTracks() {
    for (const SceneTrack& entry : kDemoSceneTracks) {
        if (disc_tracks::TrackOfName(entry.trackName) == CCDTrackPlayer::kNoTrack) {
            return false;
        }
    }
    return true;
}
static_assert(NamesKnownTracks(), "every demo track name is one the scene controller plays");

// Mono samples of the tune on a root that rises with the track number; every note fades out, so the notes
// and the loop's end join without a click.
std::vector<int16_t> Tune(int32_t track) {
    // One semitone per track number: track 2 has its root at 220 Hz, track 14 would have it at 440
    // Hz.
    const double root = 220.0 * std::pow(2.0, (track - 2) / 12.0);
    // 0.25 s at 22050 Hz is 5512.5, cut to 5512 samples; the sixteen notes make 88192 samples,
    // just under four seconds.
    const auto noteSamples = static_cast<size_t>(kNoteSeconds * kSampleRate);
    std::vector<int16_t> samples;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        for (int semitones : kTune) {
            const double step = 2 * std::numbers::pi * root * std::pow(2.0, semitones / 12.0) / kSampleRate;
            for (size_t i = 0; i < noteSamples; ++i) {
                // Falls from 1 to 1/5512 over the note. The next note starts again at i = 0, where
                // the sine is 0, so both sides of a join are near silence.
                const double fade = 1.0 - static_cast<double>(i) / noteSamples;
                samples.push_back(static_cast<int16_t>(
                    std::lround(kAmplitude * fade * std::sin(step * static_cast<double>(i)))));
            }
        }
    }
    return samples;
}

} // namespace

std::string DemoTrackName(std::string_view scene) {
    for (const SceneTrack& entry : kDemoSceneTracks) {
        if (scene == entry.scene) {
            return entry.trackName;
        }
    }
    return {};
}

void WriteDemoMusic(const std::filesystem::path& output) {
    const std::filesystem::path folder = output / "Music";
    MakeFolder(folder);
    // "title" and "menu" share a track, so that file is written twice with the same content;
    // truncation makes the second pass harmless.
    for (const SceneTrack& entry : kDemoSceneTracks) {
        const int32_t track = disc_tracks::TrackOfName(entry.trackName);
        char name[16];
        std::snprintf(name, sizeof name, "Track%02d.wav", static_cast<int>(track));
        const archive::Bytes wave = archive::WaveImage(1, kSampleRate, Tune(track));
        std::ofstream file(folder / name, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));
        // A failed open leaves the stream in a failed state, so this test after the write reports
        // that case too.
        if (!file) {
            throw std::runtime_error("cannot write " + (folder / name).string());
        }
    }
}

} // namespace demo
