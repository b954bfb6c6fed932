#pragma once

#include "tools/demo/DemoLevel.h"

#include <vector>

// The demo level's two streamed segments, the near one first (the scene's start segment). Each holds the
// gate, a segment trigger on it and a beacon: a box hovering high over its side of the gate. The segments
// name the near and the far segment as their pair: when the camera passes the gate the trigger of the near
// segment releases its own segment and creates the far one; back before the gate the far segment's trigger
// does the reverse.
namespace demo {

inline constexpr uint16_t kNearSegmentScopeId = 3;
inline constexpr uint16_t kFarSegmentScopeId = 4;

// Entries of each segment image.
inline constexpr uint16_t kGateEntry = 0;
inline constexpr uint16_t kSegmentTriggerEntry = kGateEntry + 1;
inline constexpr uint16_t kBeaconPlaceEntry = kSegmentTriggerEntry + 1;
inline constexpr uint16_t kBeaconEntry = kBeaconPlaceEntry + 1;

// The gate: a vertical plane through (kGateX, kGateY) whose far side lies toward the heading kGateTurns
// (turns about z from the x axis): the south of the ground, where the player's way runs on past the enemies
// to the boss. The beacons hover kBeaconDistance from the gate on either side.
inline constexpr float kGateX = 1500.0f;
inline constexpr float kGateY = -1680.0f;
inline constexpr float kGateTurns = 0.75f;
inline constexpr float kBeaconDistance = 600.0f;
inline constexpr float kBeaconHeight = 700.0f;

std::vector<DemoSegment> DemoSegments();

} // namespace demo
