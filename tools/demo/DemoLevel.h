#pragma once

#include "tools/demo/DemoArchive.h"

#include <vector>

// The demo's level, entries after the scene's visuals: a closed path round the origin, a loudspeaker that
// loops along it, a path camera that follows the box riding the path as ornamental scenery, a little behind
// it, and makes its progress the track time, and the box again as the backmap, far ahead and above the
// camera. Below them a ground segment: a flat checkered square with its collision quadtree, its top just
// under the riding box. On the ground, outside the circle, a platform of the box's size that slides to and
// fro, a slide-out bridge of three box segments, and a box hanging on a connection under a fixed one. Last
// the player: the box standing on the ground on the circle, idle, walking, running, jumping and falling, with
// the score panel; the path camera follows it.
namespace demo {

inline constexpr uint16_t kLevelPathEntry = kCharacterEntry + 1;
inline constexpr uint16_t kLoudSpeakerEntry = kLevelPathEntry + 1;
inline constexpr uint16_t kLevelCameraEntry = kLoudSpeakerEntry + 1;
inline constexpr uint16_t kBackmapEntry = kLevelCameraEntry + 1;
inline constexpr uint16_t kOrnamentalEntry = kBackmapEntry + 1;
inline constexpr uint16_t kGroundMeshEntry = kOrnamentalEntry + 1;
inline constexpr uint16_t kOriginEntry = kGroundMeshEntry + 1;
inline constexpr uint16_t kGroundSegmentEntry = kOriginEntry + 1;
inline constexpr uint16_t kPlatformPathEntry = kGroundSegmentEntry + 1;
inline constexpr uint16_t kPlatformEntry = kPlatformPathEntry + 1;
inline constexpr uint16_t kBridgePlacementEntry = kPlatformEntry + 1;
inline constexpr uint16_t kBridgeEntry = kBridgePlacementEntry + 1;
inline constexpr uint16_t kAnchorPlacementEntry = kBridgeEntry + 1;
inline constexpr uint16_t kAnchorEntry = kAnchorPlacementEntry + 1;
inline constexpr uint16_t kHangingPlacementEntry = kAnchorEntry + 1;
inline constexpr uint16_t kHangingEntry = kHangingPlacementEntry + 1;
inline constexpr uint16_t kConnectionEntry = kHangingEntry + 1;
inline constexpr uint16_t kPlayerStartEntry = kConnectionEntry + 1;
inline constexpr uint16_t kPlayerPartEntry = kPlayerStartEntry + 1;
inline constexpr uint16_t kPlayerIdleEntry = kPlayerPartEntry + 1;
inline constexpr uint16_t kPlayerWalkEntry = kPlayerIdleEntry + 1;
inline constexpr uint16_t kPlayerRunEntry = kPlayerWalkEntry + 1;
inline constexpr uint16_t kPlayerJumpEntry = kPlayerRunEntry + 1;
inline constexpr uint16_t kPlayerFallEntry = kPlayerJumpEntry + 1;
inline constexpr uint16_t kPlayerDeathEntry = kPlayerFallEntry + 1;
inline constexpr uint16_t kHealthSpriteEntry = kPlayerDeathEntry + 1;
inline constexpr uint16_t kScorePanelEntry = kHealthSpriteEntry + 1;
inline constexpr uint16_t kPlayerEntry = kScorePanelEntry + 1;

inline constexpr float kLevelRadius = 1000.0f;
inline constexpr int kLevelPathPoints = 16;
inline constexpr float kLevelLoopSeconds = 20.0f;
inline constexpr float kLevelCameraOffset = -0.1f;
// The backmap box stands this far ahead of the camera and this high above it.
inline constexpr float kBackmapDistance = 5000.0f;
inline constexpr float kBackmapHeight = 1500.0f;
// The ground's half width and its height; the grid's cells carry one texture each.
inline constexpr float kGroundHalfWidth = 2400.0f;
inline constexpr int kGroundCells = 12;
inline constexpr float kGroundHeight = -130.0f;
// The props stand at this distance from the origin, the platform sliding over kPlatformTravel in
// kPlatformSeconds; the anchor high above the ground, the hanging box a rope's length below it.
inline constexpr float kPropRadius = 1500.0f;
inline constexpr float kPlatformTravel = 600.0f;
inline constexpr float kPlatformSeconds = 6.0f;
inline constexpr float kAnchorHeight = 900.0f;
inline constexpr float kRopeLength = 400.0f;
// The player's speeds: walking up to kPlayerWalkSpeed, running up to kPlayerRunSpeed (units a second).
inline constexpr float kPlayerWalkSpeed = 450.0f;
inline constexpr float kPlayerRunSpeed = 900.0f;
inline constexpr float kPlayerJumpHeight = 300.0f;

std::vector<ExtraRecord> DemoLevel(const DemoScene& scene);

} // namespace demo
