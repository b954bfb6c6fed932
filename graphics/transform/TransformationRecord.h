#pragma once

#include <cstddef>
#include <cstdint>

// Resource types 3000-3003, the transformations: {behaviour, Vector3 position, Matrix33 rotation, f32 last
// phase}, then for 3001 a spline path field (SplinePathRecord.h), for 3002 a rotation track field
// (RotationKeyTrackRecord.h), for 3003 a rotation track field and a spline path field; the arrays they name
// follow, their offsets counting from the record start.
inline constexpr int16_t TransformationTypeId = 3000;
inline constexpr int16_t TransformPosTypeId = 3001;
inline constexpr int16_t TransformRotTypeId = 3002;
inline constexpr int16_t TransformRotPosTypeId = 3003;

inline constexpr size_t kTransformationPoseOffset = 4; // position, then rotation
inline constexpr size_t kTransformationPoseSize = 48;
inline constexpr size_t kTransformationRotationOffset = 16; // row-major
inline constexpr size_t kTransformationLastPhaseOffset = 52;
inline constexpr size_t kTransformationRecordSize = 56;
inline constexpr size_t kTransformationFirstFieldOffset = 56;
inline constexpr size_t kTransformationSecondFieldOffset = 64;

static_assert(kTransformationPoseOffset + 12 == kTransformationRotationOffset);
static_assert(kTransformationRotationOffset + 36 == kTransformationLastPhaseOffset);
static_assert(kTransformationPoseOffset + kTransformationPoseSize == kTransformationLastPhaseOffset);
static_assert(kTransformationLastPhaseOffset + 4 == kTransformationRecordSize);
static_assert(kTransformationFirstFieldOffset == kTransformationRecordSize);
