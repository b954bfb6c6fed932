#pragma once

#include "tools/demo/DemoArchive.h"

#include <filesystem>
#include <vector>

// The demo's movie scene: a movie player that plays the demo's clip from the installation's "Movie" folder
// and then goes on to the following scene, and the clip itself, written with FFmpeg.
namespace demo {

inline constexpr char kDemoMovieName[] = "Intro.mkv";
inline constexpr int32_t kDemoMovieWidth = 320;
inline constexpr int32_t kDemoMovieHeight = 240;
inline constexpr int32_t kDemoMovieFramesPerSecond = 15;
inline constexpr int32_t kDemoMovieFrames = 45;
inline constexpr uint32_t kDemoMovieSoundTracks = 2;

// The movie scene's records: the movie player, telling the root's scene controller.
std::vector<ExtraRecord> DemoMovie();

// Writes "Movie/Intro.mkv" in the output folder: three seconds of colours going round the colour wheel,
// with a tone on each of its sound tracks, one per language of the demo. Throws std::runtime_error when
// FFmpeg cannot write it.
void WriteDemoMovie(const std::filesystem::path& output);

} // namespace demo
