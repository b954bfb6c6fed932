#pragma once

#include "tools/demo/DemoArchive.h"

#include <vector>

// The demo's level-select scene: the level-select screen (first among the scene's extras), woken by the main
// menu of the scene as the scene becomes active; the level cell (1) goes to the level, the race cell (4, open
// once the level is completed) to the race, the other cells to the visuals. Its exit page (start, or the exit
// cell) offers "Back to the map" (item 200) and "Main menu" (201, back to the main menu's scene).
namespace demo {

inline constexpr uint16_t kSelectMenuEntry = kCharacterEntry + 1;
inline constexpr uint16_t kSelectHubEntry = kSelectMenuEntry + 1;
inline constexpr uint16_t kSelectToMenuEntry = kSelectHubEntry + 1;

std::vector<ExtraRecord> DemoSelect();

} // namespace demo
