#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The demo's disc audio: each scene's ".cds" name for the scene controller's table, and the generated
// track files the names stand for, in the "Music" folder of the installation.
namespace demo {

struct SceneTrack {
    const char* scene;
    const char* trackName;
};

// The movie scene has no track: the movie brings its own sound.
inline constexpr SceneTrack kDemoSceneTracks[] = {
    {"title", "menu.cds"},   {"menu", "menu.cds"},     {"level", "mafioso.cds"},
    {"race", "vikinge.cds"}, {"select", "select.cds"}, {"visuals", "romer.cds"},
};

// The ".cds" name of the demo scene of that name; empty (no music) for any other scene.
std::string DemoTrackName(std::string_view scene);

// Writes "Music/TrackNN.wav" in the output folder for the track of every name above: a few seconds of a
// tune of its own. Throws std::runtime_error when a file cannot be written.
void WriteDemoMusic(const std::filesystem::path& output);

} // namespace demo
