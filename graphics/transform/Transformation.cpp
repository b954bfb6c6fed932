/*
 * Builds the placements of types 3000-3003 and evaluates them at a phase. Build reads the stored
 * pose, binds the path and track fields its type has, and creates the matching class; these
 * classes differ only in which parts they pass to the shared constructor. Evaluate overwrites
 * pose_ in place, so a part without animation keeps its stored value.
 */
#include "graphics/transform/Transformation.h"

#include "foundation/util/ObjectArena.h"

// Build reads the pose from the record in one piece, so the struct must match the 48 stored bytes.
static_assert(sizeof(ObjectTransform) == kTransformationPoseSize);

// Path and track are copied, because Build passes locals that end with its call.
CTransformation::CTransformation(int16_t typeCode, const ObjectTransform& pose, const SplinePath* path,
                                 const RotationKeyTrack* track)
    : typeCode_(typeCode), pose_(pose), hasPath_(path != nullptr), hasTrack_(track != nullptr) {
    if (path) {
        path_ = *path;
    }
    if (track) {
        track_ = *track;
    }
}

CTransformation* CTransformation::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView record = construction.record;
    ObjectTransform pose;
    if (!record.Read(kTransformationPoseOffset, pose)) {
        error = "transformation record outside the image";
        return nullptr;
    }
    ObjectArena& arena = *construction.arena;
    SplinePath path;
    RotationKeyTrack track;
    switch (construction.typeCode) {
    case TransformPosTypeId:
        if (!SplinePath::Bind(record, kTransformationFirstFieldOffset, path, error)) {
            return nullptr;
        }
        return arena.New<CTransformPos>(pose, path);
    case TransformRotTypeId:
        if (!RotationKeyTrack::Bind(record, kTransformationFirstFieldOffset, track, error)) {
            return nullptr;
        }
        return arena.New<CTransformRot>(pose, track);
    case TransformRotPosTypeId:
        if (!RotationKeyTrack::Bind(record, kTransformationFirstFieldOffset, track, error) ||
            !SplinePath::Bind(record, kTransformationSecondFieldOffset, path, error)) {
            return nullptr;
        }
        return arena.New<CTransformRotPos>(pose, track, path);
    default:
        return arena.New<CTransformation>(pose);
    }
}

const ObjectTransform* CTransformation::Evaluate(float phase) {
    // lastPhase_ starts at -1, outside 0..1, so the first phase in that range is computed.
    if (typeCode_ == TransformationTypeId || phase == lastPhase_) {
        return &pose_;
    }
    if (hasPath_) {
        path_.GetPoint(phase, pose_.position);
    }
    Quaternion rotation;
    if (hasTrack_ && SampleKeyTrack(track_, phase, rotation)) {
        pose_.rotation.SetFromQuaternion(rotation);
    }
    lastPhase_ = phase;
    return &pose_;
}
