#pragma once

#include "tools/demo/DemoArchive.h"

#include <vector>

// The demo's level, entries after the scene's visuals: a closed path round the origin, a loudspeaker that
// loops along it, a path camera that follows the loudspeaker a little behind it and makes its progress the
// track time, and the box as the backmap, always ahead of the camera.
namespace demo {

inline constexpr uint16_t LevelPathEntry = CharacterEntry + 1;
inline constexpr uint16_t LoudSpeakerEntry = LevelPathEntry + 1;
inline constexpr uint16_t LevelCameraEntry = LoudSpeakerEntry + 1;
inline constexpr uint16_t BackmapEntry = LevelCameraEntry + 1;

inline constexpr float LevelRadius = 1000.0f;
inline constexpr int LevelPathPoints = 16;
inline constexpr float LevelLoopSeconds = 20.0f;
inline constexpr float LevelCameraOffset = -0.02f;
// The box stands this far ahead of the camera.
inline constexpr float BackmapDistance = 600.0f;

std::vector<ExtraRecord> DemoLevel(const DemoScene& scene);

} // namespace demo
