#pragma once

#include "foundation/math/Matrix33.h"
#include "foundation/math/ObjectTransform.h"
#include "foundation/math/Quaternion.h"
#include "foundation/math/Vector3.h"

#include <cstdint>

class C3DPSXSystem;

// A camera: a pose, a horizontal field of view in turns and a far distance. It looks along its local -z
// axis with local y up. Results go to the caller's out object, which is also returned; out may be an input.
class I3DCamera {
public:
    virtual I3DCamera* Activate() = 0;
    virtual void SetFov(float fov, float farDistance) = 0;
    virtual void GetFov(float* fov, float* farDistance) const = 0;
    virtual float GetFarDistance() const = 0;
    virtual void LookAt(const Vector3& target, const Vector3& up) = 0;
    virtual void SetPosition(const Vector3& position) = 0;
    virtual void SetRotationQuaternion(const Quaternion& rotation) = 0;
    virtual void SetRotationMatrix(const Matrix33& rotation) = 0;
    virtual void SetRotationAngles(AngleTurns x, AngleTurns y, AngleTurns z) = 0;
    virtual float GetFovRadians() const = 0;
    virtual int32_t GetProjectionDistance() const = 0;
    // The pose: position, then rotation (columns are the local axes in world space).
    virtual const ObjectTransform* GetPosition() const = 0;
    virtual Matrix33& RotateMatrix(Matrix33& out, const Matrix33& m) const = 0;
    virtual Vector3& RotateVector(Vector3& out, const Vector3& v) const = 0;
    virtual ObjectTransform& ComposePose(ObjectTransform& out, const ObjectTransform& pose) const = 0;
    virtual Vector3& TransformPoint(Vector3& out, const Vector3& v) const = 0;
    virtual Matrix33& InverseRotateMatrix(Matrix33& out, const Matrix33& m) const = 0;
    virtual Vector3& InverseRotateVector(Vector3& out, const Vector3& v) const = 0;
    virtual ObjectTransform& InverseComposePose(ObjectTransform& out, const ObjectTransform& pose) const = 0;
    virtual Vector3& InverseTransformPoint(Vector3& out, const Vector3& v) const = 0;
    // Hands the projection and the view to the render frame for the next frame's submissions.
    virtual void UploadToFrame() const = 0;
    virtual ~I3DCamera() = default;
};

// The engine's camera, made by the 3D system. It starts at the origin looking at (1, 0, 0) with z up,
// with a quarter-turn field of view and a far distance of 10000.
class C3DCamera final : public I3DCamera {
public:
    explicit C3DCamera(C3DPSXSystem* owner);

    I3DCamera* Activate() override;
    // Also sets the projection distance, 160 cot(pi fov), and the far culling plane at 1.5 x far.
    void SetFov(float fov, float farDistance) override;
    void GetFov(float* fov, float* farDistance) const override;
    float GetFarDistance() const override { return farDistance_; }
    // No guard against a target at the camera or an up along the view.
    void LookAt(const Vector3& target, const Vector3& up) override;
    void SetPosition(const Vector3& position) override { pose_.position = position; }
    void SetRotationQuaternion(const Quaternion& rotation) override;
    void SetRotationMatrix(const Matrix33& rotation) override { pose_.rotation = rotation; }
    void SetRotationAngles(AngleTurns x, AngleTurns y, AngleTurns z) override;
    float GetFovRadians() const override { return fov_ * kTurnsToRadians; }
    int32_t GetProjectionDistance() const override { return projectionDistance_; }
    const ObjectTransform* GetPosition() const override { return &pose_; }
    Matrix33& RotateMatrix(Matrix33& out, const Matrix33& m) const override;
    Vector3& RotateVector(Vector3& out, const Vector3& v) const override;
    ObjectTransform& ComposePose(ObjectTransform& out, const ObjectTransform& pose) const override;
    Vector3& TransformPoint(Vector3& out, const Vector3& v) const override;
    Matrix33& InverseRotateMatrix(Matrix33& out, const Matrix33& m) const override;
    Vector3& InverseRotateVector(Vector3& out, const Vector3& v) const override;
    ObjectTransform& InverseComposePose(ObjectTransform& out, const ObjectTransform& pose) const override;
    Vector3& InverseTransformPoint(Vector3& out, const Vector3& v) const override;
    void UploadToFrame() const override;

private:
    C3DPSXSystem* owner_;
    float farDistance_ = 10000.0f;
    int32_t projectionDistance_ = 160;
    float fov_ = 0.25f;
    ObjectTransform pose_;
};
