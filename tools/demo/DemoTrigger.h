#pragma once

#include "tools/demo/DemoPickUps.h"

#include <vector>

// The demo level's bridge trigger, entries after the pick-ups: its resting place, on the player's way to
// the slide-out bridge, and an actor trigger there whose box, while the player is inside it, tells the
// bridge to slide out a segment more.
namespace demo {

inline constexpr uint16_t kBridgeTriggerPlaceEntry = kLastPickUpEntry + 1;
inline constexpr uint16_t kBridgeTriggerEntry = kBridgeTriggerPlaceEntry + 1;

inline constexpr uint32_t kTriggerCategory = 4;
inline constexpr float kBridgeTriggerX = -2070.0f;
inline constexpr float kBridgeTriggerY = 690.0f;
inline constexpr float kBridgeTriggerHalfWidth = 250.0f;

void AddBridgeTrigger(const DemoScene& scene, std::vector<ExtraRecord>& level);

} // namespace demo
