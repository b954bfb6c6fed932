#pragma once

#include <cstddef>
#include <cstdint>

// The stored record of the free-flying camera (class id 10102); it starts with the actor header. The
// velocity and angle fields start from their stored values.
namespace spectator_cam_record {
inline constexpr uint16_t kClassId = 10102;
inline constexpr size_t kStartPlacementOffset = 0x14;  // reference to a transformation, required
inline constexpr size_t kCameraVisualOffset = 0x18;    // reference to a camera visual, required
inline constexpr size_t kVelocityOffset = 0x5c;        // Vector3, units per sub-step
inline constexpr size_t kAngularVelocityOffset = 0x68; // Vector3, turns per sub-step (x pitch, z yaw)
inline constexpr size_t kPitchOffset = 0x74;           // f32 turns
inline constexpr size_t kYawOffset = 0x7c;             // f32 turns
inline constexpr size_t kMoveGainOffset = 0x80;
inline constexpr size_t kTurnGainOffset = 0x84;
inline constexpr size_t kDampingOffset = 0x88; // i32 percent kept after each sub-step
inline constexpr size_t kInvertOffset = 0x8c;  // i32 nonzero: pitch input negated
inline constexpr size_t kClientInfoOffset = 0xc8;
inline constexpr size_t kSize = 0xf0;
static_assert(kClientInfoOffset + 40 == kSize);
} // namespace spectator_cam_record
