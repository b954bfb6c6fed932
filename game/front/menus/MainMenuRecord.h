#pragma once

#include <cstddef>
#include <cstdint>

// The stored records of the main menu (class id 10806) and the in-game menu (10809). References of 0 are
// none; the transition visual is a character visual whose character becomes the menu manager's transition.
namespace main_menu_record {
inline constexpr uint16_t kClassId = 10806;
inline constexpr size_t kMainScreenOffset = 4;        // reference: the hub screen
inline constexpr size_t kSubScreenOffset = 8;         // reference: opened by item 203
inline constexpr size_t kMemoryCardMenuOffset = 12;   // reference
inline constexpr size_t kSceneControllerOffset = 16;  // reference
inline constexpr size_t kSecondEventOffset = 20;      // reference: fired by item 201
inline constexpr size_t kStartEventOffset = 24;       // reference: fired to go on from the hub
inline constexpr size_t kTransitionVisualOffset = 32; // reference
inline constexpr size_t kTransitionOffset = 36;       // run-time
inline constexpr size_t kSize = 40;
static_assert(kTransitionOffset + 4 == kSize);
} // namespace main_menu_record

namespace ingame_menu_record {
inline constexpr uint16_t kClassId = 10809;
inline constexpr size_t kPauseScreenOffset = 4;       // reference
inline constexpr size_t kSceneControllerOffset = 8;   // reference
inline constexpr size_t kEventOffset = 12;            // reference: fired by item 201
inline constexpr size_t kLeaveSceneOffset = 16;       // u32 scene index for item 203
inline constexpr size_t kTransitionVisualOffset = 20; // reference
inline constexpr size_t kTransitionOffset = 24;       // run-time
inline constexpr size_t kSize = 28;
static_assert(kTransitionOffset + 4 == kSize);
} // namespace ingame_menu_record
