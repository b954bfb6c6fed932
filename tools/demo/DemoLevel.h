#pragma once

#include "tools/demo/DemoArchive.h"

#include <vector>

// The demo's level, entries after the scene's visuals: a closed path round the origin, a loudspeaker that
// loops along it, a path camera that follows the box riding the path as ornamental scenery, a little behind
// it, and makes its progress the track time, and the box again as the backmap, far ahead and above the
// camera.
namespace demo {

inline constexpr uint16_t kLevelPathEntry = kCharacterEntry + 1;
inline constexpr uint16_t kLoudSpeakerEntry = kLevelPathEntry + 1;
inline constexpr uint16_t kLevelCameraEntry = kLoudSpeakerEntry + 1;
inline constexpr uint16_t kBackmapEntry = kLevelCameraEntry + 1;
inline constexpr uint16_t kOrnamentalEntry = kBackmapEntry + 1;

inline constexpr float kLevelRadius = 1000.0f;
inline constexpr int kLevelPathPoints = 16;
inline constexpr float kLevelLoopSeconds = 20.0f;
inline constexpr float kLevelCameraOffset = -0.1f;
// The backmap box stands this far ahead of the camera and this high above it.
inline constexpr float kBackmapDistance = 5000.0f;
inline constexpr float kBackmapHeight = 1500.0f;

std::vector<ExtraRecord> DemoLevel(const DemoScene& scene);

} // namespace demo
