#pragma once

#include "tools/demo/DemoArchive.h"

#include <vector>

// The demo's level, entries after the scene's visuals: a closed path round the origin, a loudspeaker that
// loops along it, a path camera that follows the box riding the path as ornamental scenery, a little behind
// it, and makes its progress the track time, and the box again as the backmap, far ahead and above the
// camera.
namespace demo {

inline constexpr uint16_t LevelPathEntry = CharacterEntry + 1;
inline constexpr uint16_t LoudSpeakerEntry = LevelPathEntry + 1;
inline constexpr uint16_t LevelCameraEntry = LoudSpeakerEntry + 1;
inline constexpr uint16_t BackmapEntry = LevelCameraEntry + 1;
inline constexpr uint16_t OrnamentalEntry = BackmapEntry + 1;

inline constexpr float LevelRadius = 1000.0f;
inline constexpr int LevelPathPoints = 16;
inline constexpr float LevelLoopSeconds = 20.0f;
inline constexpr float LevelCameraOffset = -0.1f;
// The backmap box stands this far ahead of the camera and this high above it.
inline constexpr float BackmapDistance = 5000.0f;
inline constexpr float BackmapHeight = 1500.0f;

std::vector<ExtraRecord> DemoLevel(const DemoScene& scene);

} // namespace demo
