/*
 * Builds the binary records of transformations and animated values, field by field, in a
 * RecordBuilder. Transformation records start with a fixed pose block, then take array fields
 * holding a count, a flag and an offset, and last the arrays themselves. Writing is therefore
 * split in two: a field call reserves the field and returns the position of its offset, and the
 * matching array call appends the data and fills that offset in. Animated records have a header
 * followed directly by their keys.
 */
#include "tools/archive/AnimationRecords.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

namespace archive {
namespace {

constexpr float kPi = 3.14159265f;

// Requires an empty record: the block is appended as zeros, but its values are set at offsets
// counted from the start of the record. Whatever is not set stays zero.
void WritePose(RecordBuilder& record, const Pose& pose) {
    record.Zeros(kTransformationRecordSize);
    for (size_t i = 0; i < 3; ++i) {
        record.SetF32(kTransformationPoseOffset + 4 * i, pose.position[i]);
    }
    for (size_t i = 0; i < 9; ++i) {
        record.SetF32(kTransformationRotationOffset + 4 * i, pose.rotation[i]);
    }
}

// The 8-byte array fields of paths and rotation tracks share one layout.
static_assert(kSplinePathFieldSize == kRotationTrackFieldSize &&
              kSplinePathCountOffset == kRotationTrackCountOffset &&
              kSplinePathFlagsOffset == kRotationTrackFlagsOffset &&
              kSplinePathPointsOffset == kRotationTrackKeysOffset);

// Appends the field with its offset still zero and returns the position of that offset for a later
// PointHere. The count is stored in 16 bits, so larger arrays are refused before the record is
// touched.
size_t ArrayField(RecordBuilder& record, size_t count, bool flag) {
    if (count > 0xFFFF) {
        throw std::invalid_argument("more than 65535 elements");
    }
    const size_t at = record.GetSize();
    record.Zeros(kSplinePathFieldSize);
    record.SetU16(at + kSplinePathCountOffset, static_cast<uint16_t>(count));
    record.SetU16(at + kSplinePathFlagsOffset, flag ? 1 : 0);
    return at + kSplinePathPointsOffset;
}

// A null scale selects the shorter header without a scale field. The value function turns a key's
// value into the 32 bits to store, which lets integer and float keys share this code.
template <typename Key, typename Value>
RecordBuilder AnimatedRecord(const std::vector<Key>& keys, const float* scale, Value value) {
    RecordBuilder record;
    const size_t header = scale ? kAnimatedScaledRecordSize : kAnimatedBoolRecordSize;
    if (keys.size() > 0xFFFF) {
        throw std::invalid_argument("more than 65535 keys");
    }
    // The header size sits in the low half and the key count in the high half, so three keys give
    // 0x0003 in the upper 16 bits. The count is limited to 65535 for this reason, although it is
    // also stored as a full word. Without keys the word is 0.
    const uint32_t word = keys.empty() ? 0 : static_cast<uint32_t>(header | keys.size() << 16);
    record.Zeros(header).SetU32(kAnimatedKeysWordOffset, word);
    record.SetI32(kAnimatedKeyCountOffset, static_cast<int32_t>(keys.size()));
    if (scale) {
        record.SetF32(kAnimatedScaleOffset, *scale);
    }
    // Keys are written in the order given; nothing here sorts them by time.
    for (const Key& key : keys) {
        const size_t at = record.GetSize();
        record.Zeros(kAnimatedKeySize);
        record.SetF32(at + kAnimatedKeyTimeOffset, key.time).SetU32(at + kAnimatedKeyValueOffset, value(key));
    }
    return record;
}

} // namespace

RotationKey MakeRotationKey(const std::array<float, 4>& q, const std::array<float, 4>& next) {
    RotationKey key;
    for (size_t i = 0; i < 4; ++i) {
        // A component of 1 would give 128, which a signed byte cannot hold, so it is stored as
        // 127; -1 fits as -128.
        key.quaternion[i] = static_cast<int8_t>(std::clamp(std::lround(q[i] * 128.0f), -128L, 127L));
    }
    // Rounding can push the dot product of unit quaternions slightly past 1, where acos returns
    // NaN.
    const float cosine =
        std::clamp(q[0] * next[0] + q[1] * next[1] + q[2] * next[2] + q[3] * next[3], -1.0f, 1.0f);
    // q and -q are the same rotation, so the angle is taken from the absolute cosine and is at
    // most a quarter turn. The stored cosine keeps its sign. A cosine of 0.5 gives an angle of
    // 341, a cosine of 512 and an inverse sine of 148.
    const float angle = std::acos(std::fabs(cosine));
    key.angle = static_cast<uint16_t>(std::min(std::lround(angle / (2.0f * kPi) * 2048.0f), 1023L));
    key.cosine = static_cast<int16_t>(std::clamp(std::lround(cosine * 1024.0f), -1024L, 1023L));
    const float sine = std::sin(angle);
    const long inverseSine = sine > 0.0f ? std::lround(128.0f / sine) : 0;
    // Sines below about 0.0625, or angles under some 3.6 degrees, give more than 2047 and are
    // stored as 0, as is a sine of exactly zero, which must not be divided by.
    key.inverseSine = static_cast<uint16_t>(inverseSine <= 2047 ? inverseSine : 0);
    return key;
}

size_t SplinePathField(RecordBuilder& record, const PathData& path) {
    return ArrayField(record, path.points.size(), path.closed);
}

// The field must come from SplinePathField on the same record and with the same path, because the
// count was stored then and is not checked again here.
void SplinePathPoints(RecordBuilder& record, size_t field, const PathData& path) {
    record.PointHere(field);
    for (const Float3& point : path.points) {
        record.F32(point[0]).F32(point[1]).F32(point[2]);
    }
}

size_t RotationTrackField(RecordBuilder& record, const RotationTrackData& track) {
    return ArrayField(record, track.keys.size(), track.looping);
}

void RotationTrackKeys(RecordBuilder& record, size_t field, const RotationTrackData& track) {
    record.PointHere(field);
    for (const RotationKey& key : track.keys) {
        const auto byte = [&](size_t i) {
            // Going through uint8_t first stops sign extension: -1 becomes 0xFF, not 0xFFFFFFFF,
            // which would overwrite the neighbouring components.
            return static_cast<uint32_t>(static_cast<uint8_t>(key.quaternion[i]));
        };
        const size_t at = record.GetSize();
        record.Zeros(kRotationKeySize);
        record.SetU32(at + kRotationKeyQuaternionOffset,
                      byte(0) << kRotationKeyXShift | byte(1) << kRotationKeyYShift |
                          byte(2) << kRotationKeyZShift | byte(3) << kRotationKeyWShift);
        // The mask cuts a value to its bit width before shifting. A negative cosine needs this,
        // since its upper bits are all ones after the conversion; -1 in 11 bits becomes 0x7FF.
        // Inside the loop this name hides the parameter, which PointHere has already used.
        const auto field = [](uint32_t value, int bits, int shift) {
            return (value & ((1u << bits) - 1)) << shift;
        };
        record.SetU32(
            at + kRotationKeyBlendOffset,
            field(key.angle, kRotationKeyAngleBits, 0) |
                field(static_cast<uint32_t>(key.cosine), kRotationKeyCosineBits, kRotationKeyCosineShift) |
                field(key.inverseSine, kRotationKeyInverseSineBits, kRotationKeyInverseSineShift));
    }
}

RecordBuilder TransformationRecord(const Pose& pose) {
    RecordBuilder record;
    WritePose(record, pose);
    return record;
}

RecordBuilder TransformPosRecord(const Pose& pose, const PathData& path) {
    RecordBuilder record;
    WritePose(record, pose);
    const size_t field = SplinePathField(record, path);
    SplinePathPoints(record, field, path);
    return record;
}

RecordBuilder TransformRotRecord(const Pose& pose, const RotationTrackData& track) {
    RecordBuilder record;
    WritePose(record, pose);
    const size_t field = RotationTrackField(record, track);
    RotationTrackKeys(record, field, track);
    return record;
}

// Both fields are reserved before either array is written, so they lie next to each other behind
// the pose and the path field's position does not depend on the number of rotation keys.
RecordBuilder TransformRotPosRecord(const Pose& pose, const RotationTrackData& track, const PathData& path) {
    RecordBuilder record;
    WritePose(record, pose);
    const size_t trackField = RotationTrackField(record, track);
    const size_t pathField = SplinePathField(record, path);
    RotationTrackKeys(record, trackField, track);
    SplinePathPoints(record, pathField, path);
    return record;
}

RecordBuilder AnimatedBoolRecord(const std::vector<IntegerKey>& keys) {
    return AnimatedRecord(keys, nullptr,
                          [](const IntegerKey& key) { return static_cast<uint32_t>(key.value); });
}

RecordBuilder AnimatedIntegerRecord(const std::vector<IntegerKey>& keys, float scale) {
    return AnimatedRecord(keys, &scale,
                          [](const IntegerKey& key) { return static_cast<uint32_t>(key.value); });
}

// The bits of the float are stored unchanged, so 1.5 becomes 0x3FC00000; a plain conversion would
// store 1.
RecordBuilder AnimatedFloatRecord(const std::vector<FloatKey>& keys, float scale) {
    return AnimatedRecord(keys, &scale,
                          [](const FloatKey& key) { return std::bit_cast<uint32_t>(key.value); });
}

} // namespace archive
