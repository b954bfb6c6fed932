#pragma once

#include "tools/demo/DemoArchive.h"

#include <vector>

// The demo's race, entries after the scene's visuals: a closed circular track on a flat checkered ground of
// four square segments, one per quadrant, the four start placements beside each other on its start line, the
// race panel, the player's sled and three computer sleds tied to it, the race starter that starts the four,
// a path camera above the track that follows the player's sled, and the end-of-level menu that the race
// panel tells the result.
namespace demo {

inline constexpr uint16_t kRaceTrackEntry = kCharacterEntry + 1;
inline constexpr uint16_t kRaceCameraPathEntry = kRaceTrackEntry + 1;
inline constexpr uint16_t kRaceGroundMeshEntry = kRaceCameraPathEntry + 1;
inline constexpr uint16_t kRaceFirstGroundPlacementEntry = kRaceGroundMeshEntry + 1;
inline constexpr uint16_t kRaceFirstGroundEntry = kRaceFirstGroundPlacementEntry + 4;
inline constexpr uint16_t kRaceFirstStartEntry = kRaceFirstGroundEntry + 4;
inline constexpr uint16_t kRaceRiderEntry = kRaceFirstStartEntry + 4;
inline constexpr uint16_t kRacePanelEntry = kRaceRiderEntry + 1;
// The player's sled, then the computer sleds of racers 1, 2 and 3.
inline constexpr uint16_t kRaceFirstSledEntry = kRacePanelEntry + 1;
inline constexpr uint16_t kRaceStarterEntry = kRaceFirstSledEntry + 4;
inline constexpr uint16_t kRaceCameraEntry = kRaceStarterEntry + 1;
inline constexpr uint16_t kRaceEndOfLevelEntry = kRaceCameraEntry + 1;
// The race is level 1 of the game; its end-of-level menu counts no pick-ups.
inline constexpr int32_t kRaceLevelNumber = 1;
inline constexpr int32_t kRacePickUps = 0;

// A lap long enough that the computer sleds' start boost leaves them one or two laps ahead.
inline constexpr float kRaceTrackRadius = 25000.0f;
inline constexpr int kRaceTrackPoints = 16;
// The sleds start this far apart across the track, on the start line at angle 0, heading counter-clockwise.
inline constexpr float kRaceStartSpacing = 300.0f;
inline constexpr float kRaceCameraHeight = 900.0f;
inline constexpr float kRaceCameraOffset = -0.006f;
// Each ground segment's half width; together they cover the square round the track.
inline constexpr float kRaceGroundHalfWidth = 14000.0f;

std::vector<ExtraRecord> DemoRace(const DemoScene& scene);

} // namespace demo
