#pragma once

#include "tools/demo/DemoArchive.h"

#include <vector>

// The demo's main-menu scene. Its first extras: the main menu, the memory-card menu, the settings menu, the
// in-game menus that leave the hub for a new game (the movie scene) and for the level select, and the event
// that opens the hub. The hub: "New game", "Load / save" (item 202, the memory-card menu's "save.sav"),
// "Settings" (201, the settings menu), "Level select", "Quit" (500). The settings screen: the music and the
// effects sliders (items 400, 401, moved with left and right), the sound output (402), the vibration (403)
// and "Done" (404); start cancels.
namespace demo {

inline constexpr uint16_t kMainMenuEntry = kCharacterEntry + 1;
inline constexpr uint16_t kMemoryCardMenuEntry = kMainMenuEntry + 1;
inline constexpr uint16_t kSettingsMenuEntry = kMemoryCardMenuEntry + 1;
inline constexpr uint16_t kNewGameLeaveEntry = kSettingsMenuEntry + 1;
inline constexpr uint16_t kSelectLeaveEntry = kNewGameLeaveEntry + 1;
inline constexpr uint16_t kOpenHubEntry = kSelectLeaveEntry + 1;

std::vector<ExtraRecord> DemoFrontMenus(const DemoScene& scene);

} // namespace demo
