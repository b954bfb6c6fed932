#pragma once

#include "tools/demo/DemoMenuPage.h"

#include <cstdint>

// The end-of-level menu of a level scene: the menu first, then its texts. A TriggerMessage (p1 1 for a failed
// run) opens it once the level's panel is not busy; cross after the count-up commits the progress and the
// best time and goes on to the next scene.
namespace demo {

// The intro of its background, then the loop.
inline constexpr float kEndOfLevelIntroSeconds = 0.5f;

// Adds the menu, reading the panel, for the level number with the total of pick-ups; gives the menu.
archive::Reference AddEndOfLevel(ExtraList& list, archive::Reference panel, int32_t total,
                                 int32_t levelNumber);

} // namespace demo
