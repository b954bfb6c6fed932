#pragma once

#include <cstddef>
#include <cstdint>

// Where a spline camera's record keeps the fields both kinds have.
struct SplineCamOffsets {
    size_t cameraVisual;
    size_t followedActor;
    size_t path;
    size_t lookAtHeight;
    size_t farDistance;
    size_t depthFadeSwitch;
    size_t depthFadeStart;
    size_t emissionTransform;
    size_t emitter;
    size_t emissionSwitch;
    size_t emissionHeight;
    size_t emissionDistance;
    size_t emissionRadius;
};

// The stored records of the two spline cameras; both start with the actor header. Fields the layout lists
// but the camera fills at run time need no stored value.
namespace one_spline_cam_record {
inline constexpr uint16_t kClassId = 10104;
inline constexpr size_t kIdOffset = 0x14;
inline constexpr size_t kCameraVisualOffset = 0x18;    // reference, required
inline constexpr size_t kLookAtHeightOffset = 0x1c;    // f32
inline constexpr size_t kCameraHeightOffset = 0x20;    // f32
inline constexpr size_t kParameterOffsetOffset = 0x24; // f32, negative = behind the actor
inline constexpr size_t kLookAheadOffset = 0x28;       // f32 world distance
inline constexpr size_t kFollowedActorOffset = 0x2c;   // reference, required
inline constexpr size_t kPathOffset = 0x30;            // reference to a transformation with a path, required
inline constexpr size_t kFarDistanceOffset = 0x98;     // optional reference to an animated float
inline constexpr size_t kClientInfoOffset = 0x9c;
inline constexpr size_t kDepthFadeSwitchOffset = 0xc4;   // optional reference to an animated bool
inline constexpr size_t kDepthFadeStartOffset = 0xc8;    // optional reference to an animated float
inline constexpr size_t kEmissionTransformOffset = 0xcc; // 48-byte pose, its rotation taken as stored
inline constexpr size_t kEmitterOffset = 0xfc;           // optional reference to an emitter
inline constexpr size_t kEmissionSwitchOffset = 0x104;   // optional reference to an animated bool
inline constexpr size_t kEmissionHeightOffset = 0x10c;
inline constexpr size_t kEmissionDistanceOffset = 0x110;
inline constexpr size_t kEmissionRadiusOffset = 0x114;
inline constexpr size_t kSize = 0x118;
static_assert(kEmissionRadiusOffset + 4 == kSize);
inline constexpr SplineCamOffsets kShared{
    kCameraVisualOffset,  kFollowedActorOffset,   kPathOffset,           kLookAtHeightOffset,
    kFarDistanceOffset,   kDepthFadeSwitchOffset, kDepthFadeStartOffset, kEmissionTransformOffset,
    kEmitterOffset,       kEmissionSwitchOffset,  kEmissionHeightOffset, kEmissionDistanceOffset,
    kEmissionRadiusOffset};
} // namespace one_spline_cam_record

namespace two_spline_cam_record {
inline constexpr uint16_t kClassId = 10103;
inline constexpr size_t kIdOffset = 0x14;
inline constexpr size_t kCameraVisualOffset = 0x18; // reference, required
inline constexpr size_t kRailStartOffset = 0x1c;    // reference to a transformation, required
inline constexpr size_t kRailEndOffset = 0x20;      // reference to a transformation, required
inline constexpr size_t kLookAtHeightOffset = 0x24;
inline constexpr size_t kFollowedActorOffset = 0x7c; // reference, required
inline constexpr size_t kPathOffset = 0x80;          // reference to a transformation with a path, required
inline constexpr size_t kFarDistanceOffset = 0xa0;
inline constexpr size_t kFreeLookSwitchOffset = 0xa4; // optional reference to an animated bool
inline constexpr size_t kClientInfoOffset = 0xa8;
inline constexpr size_t kDepthFadeSwitchOffset = 0xd0;
inline constexpr size_t kDepthFadeStartOffset = 0xd4;
inline constexpr size_t kEmissionTransformOffset = 0xd8;
inline constexpr size_t kEmitterOffset = 0x108;
inline constexpr size_t kEmissionSwitchOffset = 0x110;
inline constexpr size_t kEmissionHeightOffset = 0x118;
inline constexpr size_t kEmissionDistanceOffset = 0x11c;
inline constexpr size_t kEmissionRadiusOffset = 0x120;
inline constexpr size_t kSize = 0x124;
static_assert(kEmissionRadiusOffset + 4 == kSize);
inline constexpr SplineCamOffsets kShared{
    kCameraVisualOffset,  kFollowedActorOffset,   kPathOffset,           kLookAtHeightOffset,
    kFarDistanceOffset,   kDepthFadeSwitchOffset, kDepthFadeStartOffset, kEmissionTransformOffset,
    kEmitterOffset,       kEmissionSwitchOffset,  kEmissionHeightOffset, kEmissionDistanceOffset,
    kEmissionRadiusOffset};
} // namespace two_spline_cam_record

// The checkpoint of either camera: the tracker parameter, then the camera transform.
namespace spline_cam_state {
inline constexpr size_t kParameterOffset = 0;
inline constexpr size_t kTransformOffset = 4;
inline constexpr size_t kSize = 52;
} // namespace spline_cam_state
