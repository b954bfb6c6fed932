#pragma once

#include <cstddef>
#include <cstdint>

// The stored record of the scene controller (class id 10902). Table fields hold the offset of their table
// from the record start in the low 16 bits and the entry count in the high 16 bits (0 = no table): the scene
// table holds references to scope descriptors, the level flags one i32 per scene (1 = a level), the track
// names one u32 per scene, each the offset of a zero-terminated name from the record start.
namespace scene_controller_record {
inline constexpr uint16_t kClassId = 10902;
inline constexpr size_t kStartSegmentOffset = 4;     // u32, the scope manager's start segment
inline constexpr size_t kSceneTableOffset = 8;       // u32 table field
inline constexpr size_t kLevelFlagsOffset = 12;      // u32: low 16 bits the offset; the count is the scenes'
inline constexpr size_t kSceneCountOffset = 16;      // run-time
inline constexpr size_t kLoadedSceneIdOffset = 20;   // run-time
inline constexpr size_t kCurrentSceneOffset = 24;    // u32, the first scene created
inline constexpr size_t kChangePendingOffset = 28;   // u32, taken as stored
inline constexpr size_t kActivatedScopesOffset = 32; // run-time
inline constexpr size_t kControllerEngineOffset = 156;    // run-time
inline constexpr size_t kBetweenScenesScreenOffset = 160; // reference, 0 = none
inline constexpr size_t kDeviceFaultOverlayOffset = 164;  // reference, 0 = none
inline constexpr size_t kUnusedReferenceOffsets[] = {168, 172, 176};
inline constexpr size_t kOverlayMutedMusicOffset = 180; // f32
inline constexpr size_t kSceneRunningOffset = 184;      // run-time
inline constexpr size_t kFadingOutOffset = 188;         // u32
inline constexpr size_t kMusicLevelOffset = 192;        // f32
inline constexpr size_t kFadeSpeedOffset = 196;         // f32, change of the music level per second
inline constexpr size_t kTrackNameCountOffset = 200;    // run-time
inline constexpr size_t kTrackNamesOffset = 204;        // u32 table field
inline constexpr size_t kSize = 208;
static_assert(kTrackNamesOffset + 4 == kSize);
} // namespace scene_controller_record
