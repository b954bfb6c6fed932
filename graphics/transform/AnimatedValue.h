#pragma once

#include "core/resource/ResourceObject.h"
#include "graphics/transform/AnimatedValueRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>

class IAnimatedBool {
public:
    virtual ~IAnimatedBool() = default;
    virtual int32_t Evaluate(float time) = 0;
};

class IAnimatedInteger {
public:
    virtual ~IAnimatedInteger() = default;
    virtual int32_t Evaluate(float time) = 0;
};

class IAnimatedFloat {
public:
    virtual ~IAnimatedFloat() = default;
    virtual float Evaluate(float time) = 0;
};

// The keys of an animated value (layout in AnimatedValueRecord.h).
class AnimatedKeys {
public:
    // false with the reason when the record or its keys do not fit; a record without scale has scale 1.
    static bool Bind(ByteView record, bool scaled, AnimatedKeys& out, std::string& error);

    int32_t GetCount() const { return count_; }
    float GetTime(int32_t index) const { return keys_.F32(KeyOffset(index) + kAnimatedKeyTimeOffset); }
    int32_t GetInteger(int32_t index) const { return keys_.I32(KeyOffset(index) + kAnimatedKeyValueOffset); }
    float GetFloat(int32_t index) const { return keys_.F32(KeyOffset(index) + kAnimatedKeyValueOffset); }
    float GetScale() const { return scale_; }
    // The index of the last key of the leading run whose times are not greater than time; -1 when the
    // first key's time is.
    int32_t StepIndex(float time) const;

private:
    static size_t KeyOffset(int32_t index) { return static_cast<size_t>(index) * kAnimatedKeySize; }

    ByteView keys_;
    int32_t count_ = 0;
    float scale_ = 1.0f;
};

// 9004: the value of the last key reached; true before the first key.
class CAnimatedBool final : public CResourceObject, public IAnimatedBool {
public:
    explicit CAnimatedBool(const AnimatedKeys& keys) : keys_(keys) {}
    int32_t Evaluate(float time) override;

private:
    AnimatedKeys keys_;
};

// 9005: the scaled value (truncated) of the last key reached; 0 before the first key. The time is not
// clamped.
class CAnimatedInteger final : public CResourceObject, public IAnimatedInteger {
public:
    explicit CAnimatedInteger(const AnimatedKeys& keys) : keys_(keys) {}
    int32_t Evaluate(float time) override;

private:
    AnimatedKeys keys_;
};

// 9006: the scaled key values linearly interpolated at the time clamped to 0..1, ramping from 0 at time 0 to
// the first key and holding the last; 0 without keys.
class CAnimatedFloat : public CResourceObject, public IAnimatedFloat {
public:
    explicit CAnimatedFloat(const AnimatedKeys& keys) : keys_(keys) {}
    float Evaluate(float time) override;

private:
    AnimatedKeys keys_;
};

// 9007: evaluated as 9006.
class CAnimatedDouble final : public CAnimatedFloat {
public:
    using CAnimatedFloat::CAnimatedFloat;
};

// Builds the animated value of the construction's type code; null with the reason when the record fails
// its checks.
CResourceObject* BuildAnimatedValue(const ResourceConstruction& construction, std::string& error);
