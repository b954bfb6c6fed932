#pragma once

#include "graphics/path/SplinePathRecord.h"
#include "graphics/transform/AnimatedValueRecord.h"
#include "graphics/transform/RotationKeyTrackRecord.h"
#include "graphics/transform/TransformationRecord.h"
#include "tools/archive/RecordBuilder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Record builders of the transformations (3000-3003) and animated values (9004-9007), and the path and
// rotation-track fields other records embed.
namespace archive {

using Float3 = std::array<float, 3>;

struct PathData {
    std::vector<Float3> points;
    bool closed = false;
};

// One rotation key as RotationKeyTrackRecord.h packs it: the quaternion as signed bytes (value x 128) and the
// interpolation data towards the next key (angle in turns x 2048, cosine x 1024, 1/sine x 128).
struct RotationKey {
    std::array<int8_t, 4> quaternion{0, 0, 0, 127}; // x, y, z, w
    uint16_t angle = 0;
    int16_t cosine = 0;
    uint16_t inverseSine = 0;
};

// The key of quaternion q (x, y, z, w) with the interpolation data towards next; pairs too close for the
// 11-bit 1/sine get 0 there (a linear blend).
RotationKey MakeRotationKey(const std::array<float, 4>& q, const std::array<float, 4>& next);

struct RotationTrackData {
    std::vector<RotationKey> keys;
    bool looping = false;
};

struct Pose {
    Float3 position{};
    std::array<float, 9> rotation{1, 0, 0, 0, 1, 0, 0, 0, 1}; // row-major
};

// The path and rotation-track fields; the field's position is returned for the matching array call, which
// writes the array at the record's end and points the field at it.
size_t SplinePathField(RecordBuilder& record, const PathData& path);
void SplinePathPoints(RecordBuilder& record, size_t field, const PathData& path);
size_t RotationTrackField(RecordBuilder& record, const RotationTrackData& track);
void RotationTrackKeys(RecordBuilder& record, size_t field, const RotationTrackData& track);

// The transformation record, then its fields, then their arrays.
RecordBuilder TransformationRecord(const Pose& pose);
RecordBuilder TransformPosRecord(const Pose& pose, const PathData& path);
RecordBuilder TransformRotRecord(const Pose& pose, const RotationTrackData& track);
RecordBuilder TransformRotPosRecord(const Pose& pose, const RotationTrackData& track, const PathData& path);

struct IntegerKey {
    float time = 0.0f;
    int32_t value = 0;
};

struct FloatKey {
    float time = 0.0f;
    float value = 0.0f;
};

// The animated value record, then its keys.
RecordBuilder AnimatedBoolRecord(const std::vector<IntegerKey>& keys);
RecordBuilder AnimatedIntegerRecord(const std::vector<IntegerKey>& keys, float scale);
// For 9006 and 9007 alike.
RecordBuilder AnimatedFloatRecord(const std::vector<FloatKey>& keys, float scale);

} // namespace archive
