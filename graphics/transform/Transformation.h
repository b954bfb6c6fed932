#pragma once

#include "core/resource/ResourceObject.h"
#include "foundation/math/ObjectTransform.h"
#include "graphics/path/SplinePath.h"
#include "graphics/transform/RotationKeyTrack.h"
#include "graphics/transform/TransformationRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A placement animated over a phase 0..1.
class ITransformation {
public:
    virtual ~ITransformation() = default;
    // The pose at the phase, recomputed only when the phase differs from the last one; valid until the next
    // call.
    virtual const ObjectTransform* Evaluate(float phase) = 0;
    // The pose as last computed.
    virtual const ObjectTransform* GetPose() const = 0;
    virtual int32_t GetTypeCode() const = 0;
    // The rotation track (3002, 3003) or null.
    virtual const RotationKeyTrack* GetRotationTrack() const = 0;
    // The position path (3001, 3003) or null.
    virtual const SplinePath* GetPath() const = 0;
};

// Resource types 3000-3003 (layout in TransformationRecord.h). 3000 keeps its stored pose; the others take
// the position from the path and the rotation from the track (a track without keys keeps the stored
// rotation).
class CTransformation : public CResourceObject, public ITransformation {
public:
    // The class of the construction's type code; null with the reason when the record fails its checks.
    static CTransformation* Build(const ResourceConstruction& construction, std::string& error);

    // 3000: the stored pose.
    explicit CTransformation(const ObjectTransform& pose)
        : CTransformation(TransformationTypeId, pose, nullptr, nullptr) {}

    const ObjectTransform* Evaluate(float phase) override;
    const ObjectTransform* GetPose() const override { return &pose_; }
    int32_t GetTypeCode() const override { return typeCode_; }
    const RotationKeyTrack* GetRotationTrack() const override { return hasTrack_ ? &track_ : nullptr; }
    const SplinePath* GetPath() const override { return hasPath_ ? &path_ : nullptr; }

protected:
    CTransformation(int16_t typeCode, const ObjectTransform& pose, const SplinePath* path,
                    const RotationKeyTrack* track);

private:
    int16_t typeCode_;
    ObjectTransform pose_;
    float lastPhase_ = -1.0f;
    bool hasPath_;
    bool hasTrack_;
    SplinePath path_;
    RotationKeyTrack track_;
};

// 3001: position along a path.
class CTransformPos final : public CTransformation {
public:
    CTransformPos(const ObjectTransform& pose, const SplinePath& path)
        : CTransformation(TransformPosTypeId, pose, &path, nullptr) {}
};

// 3002: rotation from a key track.
class CTransformRot final : public CTransformation {
public:
    CTransformRot(const ObjectTransform& pose, const RotationKeyTrack& track)
        : CTransformation(TransformRotTypeId, pose, nullptr, &track) {}
};

// 3003: both.
class CTransformRotPos final : public CTransformation {
public:
    CTransformRotPos(const ObjectTransform& pose, const RotationKeyTrack& track, const SplinePath& path)
        : CTransformation(TransformRotPosTypeId, pose, &path, &track) {}
};
