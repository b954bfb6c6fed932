#pragma once

#include <cstddef>
#include <cstdint>

// Resource type 2000, the camera visual: {behaviour, f32 field of view in turns, f32 far distance, three
// run-time words}.
inline constexpr int16_t CameraVisualTypeId = 2000;

inline constexpr size_t kCameraVisualRecordSize = 28;
inline constexpr size_t kCameraVisualFovOffset = 4;
inline constexpr size_t kCameraVisualFarDistanceOffset = 8;
inline constexpr size_t kCameraVisualRunTimeOffset = 12;
inline constexpr size_t kCameraVisualRunTimeSize = 16;

static_assert(kCameraVisualRunTimeOffset + kCameraVisualRunTimeSize == kCameraVisualRecordSize);
