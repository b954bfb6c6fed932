#pragma once

#include "tools/demo/DemoArchive.h"

#include <vector>

// The demo's title scene: the start menu (its entry first among the scene's extras) with the start screen
// ("New game" item 300, "Continue" 301), the difficulty screen ("Easy" 310, "Normal" 311, "Hard" 312) and
// the exit prompt that start opens on the start screen ("Quit" 500, "Back" 501). A new game goes on to the
// main menu's scene after the difficulty; continuing goes there with the memory card's load screen.
namespace demo {

inline constexpr uint16_t kStartMenuEntry = kCharacterEntry + 1;
// The start menu's animations: the intro, the open screens looping, the leaving.
inline constexpr float kTitleIntroSeconds = 0.5f;
inline constexpr float kTitleLoopSeconds = 2.0f;
inline constexpr float kTitleLeaveSeconds = 0.3f;

std::vector<ExtraRecord> DemoTitle();

} // namespace demo
