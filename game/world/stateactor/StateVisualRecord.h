#pragma once

#include <cstddef>
#include <cstdint>

// The stored record of the state visual (class id 10410) and its states. Offsets count from the object
// record's start (0 = none); references resolve through the loading scope. Fields not named here are
// run-time space.
namespace state_visual_record {
inline constexpr uint16_t kClassId = 10410;
inline constexpr size_t kPlacementOffset = 0x014;     // reference to a transformation, required
inline constexpr size_t kVisibilityOffset = 0x018;    // reference to an animated bool, 0 = always visible
inline constexpr size_t kVisualRampOffset = 0x01C;    // 20-byte phase ramp; its duration is stored
inline constexpr size_t kPlacementRampOffset = 0x030; // 20-byte phase ramp; its duration is stored
inline constexpr size_t kClientInfoOffset = 0x074;    // 40-byte client node; its window is stored
inline constexpr size_t kStateTableOffset = 0x0A0;    // u16 offset + u16 count of state records
inline constexpr size_t kBodyKindOffset = 0x0AC;      // i32: 0 axis box, 1 oriented box, other none
inline constexpr size_t kExtentOffset = 0x0B0;        // BoundingBox relative to the placement
inline constexpr size_t kSurfaceOffset = 0x0F8;       // 44-byte ground surface
inline constexpr size_t kCategoryOffset = 0x20C;      // u32 logic category
inline constexpr size_t kCollideMaskOffset = 0x210;   // u32 logic collide-with mask
inline constexpr size_t kSize = 0x220;
static_assert(kClientInfoOffset + 40 + 4 == kStateTableOffset);
} // namespace state_visual_record

// StateVisualRecord: one state.
namespace state_visual_state_record {
inline constexpr size_t kVisualRunsOffset = 0x00;          // i32
inline constexpr size_t kPlacementRunsOffset = 0x04;       // i32
inline constexpr size_t kVisualPhaseOffset = 0x08;         // f32, -1.0 = unchanged
inline constexpr size_t kPlacementPhaseOffset = 0x0C;      // f32, -1.0 = unchanged
inline constexpr size_t kVisualDurationOffset = 0x10;      // f32, negative = backwards
inline constexpr size_t kPlacementDurationOffset = 0x14;   // f32, negative = backwards
inline constexpr size_t kBodyOffset = 0x18;                // i32
inline constexpr size_t kContactDamageOffset = 0x1C;       // i32
inline constexpr size_t kSignalsOffset = 0x20;             // 5 x {u32 signal value, i32 target}
inline constexpr size_t kContactTargetOffset = 0x48;       // i32, -1 = none
inline constexpr size_t kVisualWrapTargetOffset = 0x4C;    // i32, -1 = none
inline constexpr size_t kPlacementWrapTargetOffset = 0x50; // i32, -1 = none
inline constexpr size_t kTimeoutOffset = 0x54;             // f32
inline constexpr size_t kDifficultyTimeoutsOffset = 0x58;  // 3 x f32, 0 = keep the time-out
inline constexpr size_t kTimeoutTargetOffset = 0x64;       // i32, -1 = no time-out
inline constexpr size_t kVisualOffset = 0x68;              // reference to a visual, 0 = none
inline constexpr size_t kEnterMessagesOffset = 0x70;       // u16 offset + u16 count
inline constexpr size_t kVisualSequenceOffset = 0x78;      // reference to an event sequence, 0 = none
inline constexpr size_t kPlacementSequenceOffset = 0x7C;   // reference to an event sequence, 0 = none
inline constexpr size_t kCuesOffset = 0x80;                // 3 x 40-byte cues
inline constexpr size_t kVisitCounterOffset = 0xF8;        // i32
inline constexpr size_t kVisitLimitsOffset = 0xFC;         // 3 x i32
inline constexpr size_t kRedirectOffset = 0x10C;           // i32, -1 = none
inline constexpr size_t kSize = 0x110;

inline constexpr size_t kSignalCount = 5;
inline constexpr size_t kSignalSize = 8;
inline constexpr size_t kCueCount = 3;
inline constexpr size_t kCueSize = 40; // {reference to a sample descriptor, f32 trigger phase, run time}
inline constexpr size_t kCueSampleOffset = 0;
inline constexpr size_t kCuePhaseOffset = 4;
// Enter message: {reference to a client, u32 message, u32 p1}.
inline constexpr size_t kEnterMessageSize = 12;
static_assert(kCuesOffset + kCueCount * kCueSize == kVisitCounterOffset);
static_assert(kRedirectOffset + 4 == kSize);
} // namespace state_visual_state_record

inline constexpr int32_t kStateVisualNoTarget = -1;
