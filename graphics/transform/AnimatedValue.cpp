/*
 * Turns keyframe records into objects that give a value at a time. BuildAnimatedValue has
 * AnimatedKeys::Bind check the record and its key array once, then hands the bound keys to the
 * class for the type code. The Evaluate methods read those keys without further bounds checks:
 * bool and integer step through StepIndex, float interpolates.
 */
#include "graphics/transform/AnimatedValue.h"

#include "foundation/util/ObjectArena.h"
#include "graphics/system3d/Truncate.h"

#include <algorithm>

bool AnimatedKeys::Bind(ByteView record, bool scaled, AnimatedKeys& out, std::string& error) {
    if (!record.Has(0, scaled ? kAnimatedScaledRecordSize : kAnimatedBoolRecordSize)) {
        error = "animated value record outside the image";
        return false;
    }
    const uint32_t word = record.U32(kAnimatedKeysWordOffset);
    // For example, 0x00030010 means three keys at offset 16, so 24 bytes must fit from there.
    const size_t offset = word & 0xFFFF;
    const size_t count = word >> 16;
    if (!record.Has(offset, count * kAnimatedKeySize)) {
        error = "animated value keys outside the image";
        return false;
    }
    out.keys_ = record.Sub(offset, count * kAnimatedKeySize);
    out.count_ = static_cast<int32_t>(count);
    // The bool record ends at byte 12, exactly where the scale would start, so it must not be read
    // there.
    out.scale_ = scaled ? record.F32(kAnimatedScaleOffset) : 1.0f;
    return true;
}

int32_t AnimatedKeys::StepIndex(float time) const {
    int32_t index = -1;
    // Written as "not greater" so that a NaN time runs through to the last key.
    while (index + 1 < count_ && !(GetTime(index + 1) > time)) {
        ++index;
    }
    return index;
}

int32_t CAnimatedBool::Evaluate(float time) {
    const int32_t index = keys_.StepIndex(time);
    return index < 0 ? 1 : keys_.GetInteger(index);
}

int32_t CAnimatedInteger::Evaluate(float time) {
    const int32_t index = keys_.StepIndex(time);
    // Key 3 with scale 0.5 gives 1.5, truncated to 1.
    return index < 0 ? 0 : TruncateToInt32(static_cast<float>(keys_.GetInteger(index)) * keys_.GetScale());
}

float CAnimatedFloat::Evaluate(float time) {
    const float t = std::clamp(time, 0.0f, 1.0f);
    float previousTime = 0.0f;
    float previousValue = 0.0f;
    for (int32_t index = 0; index < keys_.GetCount(); ++index) {
        const float keyTime = keys_.GetTime(index);
        const float keyValue = keys_.GetFloat(index) * keys_.GetScale();
        if (keyTime > t) {
            // keyTime is above t and previousTime is not, so the divisor is positive. With a first
            // key (0.5, 10) and t = 0.25 the result is 5.
            return previousValue + (keyValue - previousValue) * (t - previousTime) / (keyTime - previousTime);
        }
        previousTime = keyTime;
        previousValue = keyValue;
    }
    return previousValue;
}

CResourceObject* BuildAnimatedValue(const ResourceConstruction& construction, std::string& error) {
    const bool isBool = construction.typeCode == AnimatedBoolTypeId;
    AnimatedKeys keys;
    if (!AnimatedKeys::Bind(construction.record, !isBool, keys, error)) {
        return nullptr;
    }
    ObjectArena& arena = *construction.arena;
    switch (construction.typeCode) {
    case AnimatedBoolTypeId:
        return arena.New<CAnimatedBool>(keys);
    case AnimatedIntegerTypeId:
        return arena.New<CAnimatedInteger>(keys);
    case AnimatedDoubleTypeId:
        return arena.New<CAnimatedDouble>(keys);
    default:
        return arena.New<CAnimatedFloat>(keys);
    }
}
