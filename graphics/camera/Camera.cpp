/*
 * Keeps one camera-to-world pose and answers from it in both directions: the plain methods carry
 * camera-space values into the world, the Inverse ones bring world values into camera space.
 * Activate makes this the owner's current camera but sends nothing. UploadToFrame passes on the
 * projection and view, so later changes reach the frame only with another upload.
 */
#include "graphics/camera/Camera.h"

#include "foundation/matrix44/Matrix44.h"
#include "graphics/RenderFrame.h"
#include "graphics/system3d/3DSystem.h"
#include "graphics/system3d/FrustumPlanes.h"
#include "graphics/system3d/Truncate.h"

#include <cmath>

namespace {

constexpr float kNearDistance = 30.0f;
constexpr float kPi = 3.1415927f;
const Vector3 kWorldUp{0.0f, 0.0f, 1.0f};

} // namespace

C3DCamera::C3DCamera(C3DPSXSystem* owner) : owner_(owner) {
    pose_.rotation.SetIdentity();
    // LookAt takes its direction from this position, so it is set first.
    Vector3SetZero(pose_.position);
    LookAt(Vector3{1.0f, 0.0f, 0.0f}, kWorldUp);
}

I3DCamera* C3DCamera::Activate() {
    owner_->SetCurrentCamera(this);
    return this;
}

void C3DCamera::SetFov(float fov, float farDistance) {
    fov_ = fov;
    farDistance_ = farDistance;
    // The first sine equals cos(pi fov). A fov of 1/6 turn gives 0.866 / 0.5 x 160 = 277.1, stored
    // as 277. The fov must lie between 0 and 0.5 for a positive, finite distance.
    projectionDistance_ =
        TruncateToInt32(std::sin((0.25f - fov * 0.5f) * kTurnsToRadians) / std::sin(fov * kPi) * 160.0f);
    // The plane table is not a member of the camera: the last SetFov on any camera decides this
    // plane.
    FrustumPlanes[kFarFrustumPlane] = {0.0f, 0.0f, 1.0f, farDistance * 1.5f};
}

void C3DCamera::GetFov(float* fov, float* farDistance) const {
    *fov = fov_;
    *farDistance = farDistance_;
}

void C3DCamera::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 z;
    // z points from the target back to the camera. At the origin, looking at (1, 0, 0) with z up,
    // z is (-1, 0, 0), x is (0, -1, 0) and y is (0, 0, 1).
    Vector3Normalize(z, Vector3Subtract(z, pose_.position, target));
    Vector3 x;
    Vector3Normalize(x, Vector3Cross(x, up, z));
    Vector3 y;
    Vector3Normalize(y, Vector3Cross(y, z, x));
    pose_.rotation.SetColumn(0, x);
    pose_.rotation.SetColumn(1, y);
    pose_.rotation.SetColumn(2, z);
}

void C3DCamera::SetRotationQuaternion(const Quaternion& rotation) {
    pose_.rotation.SetFromQuaternion(rotation);
}

void C3DCamera::SetRotationAngles(AngleTurns x, AngleTurns y, AngleTurns z) {
    pose_.rotation.SetRotationYXZ(x, y, z);
}

Matrix33& C3DCamera::RotateMatrix(Matrix33& out, const Matrix33& m) const {
    return Matrix33Multiply(out, pose_.rotation, m);
}

Vector3& C3DCamera::RotateVector(Vector3& out, const Vector3& v) const {
    return Matrix33MulVector(out, pose_.rotation, v);
}

ObjectTransform& C3DCamera::ComposePose(ObjectTransform& out, const ObjectTransform& pose) const {
    return ObjectTransformCompose(out, pose_, pose);
}

Vector3& C3DCamera::TransformPoint(Vector3& out, const Vector3& v) const {
    return ObjectTransformPoint(out, pose_, v);
}

Matrix33& C3DCamera::InverseRotateMatrix(Matrix33& out, const Matrix33& m) const {
    // The transpose is the inverse only while the columns are perpendicular unit vectors;
    // SetRotationMatrix stores its argument without checking that.
    Matrix33 transposed;
    pose_.rotation.Transposed(transposed);
    return Matrix33Multiply(out, transposed, m);
}

Vector3& C3DCamera::InverseRotateVector(Vector3& out, const Vector3& v) const {
    Matrix33 transposed;
    pose_.rotation.Transposed(transposed);
    return Matrix33MulVector(out, transposed, v);
}

ObjectTransform& C3DCamera::InverseComposePose(ObjectTransform& out, const ObjectTransform& pose) const {
    ObjectTransform inverse;
    ObjectTransformInverse(inverse, pose_);
    return ObjectTransformCompose(out, inverse, pose);
}

Vector3& C3DCamera::InverseTransformPoint(Vector3& out, const Vector3& v) const {
    Vector3 relative;
    Vector3Subtract(relative, v, pose_.position);
    return InverseRotateVector(out, relative);
}

void C3DCamera::UploadToFrame() const {
    RenderFrame* frame = GetRenderFrame();
    if (!frame) {
        return;
    }
    frame->SetProjection(kNearDistance, farDistance_, GetFovRadians());
    Vector3 a, b, c;
    pose_.rotation.GetColumn(a, 0);
    pose_.rotation.GetColumn(b, 1);
    pose_.rotation.GetColumn(c, 2);
    // Turns the backward axis into the viewing direction, so a point 10 units ahead gets a view
    // depth of +10.
    Vector3Negate(c, c);
    const Vector3& p = pose_.position;
    const Matrix44 view{{a.x, b.x, c.x, 0.0f, a.y, b.y, c.y, 0.0f, a.z, b.z, c.z, 0.0f, -Vector3Dot(p, a),
                         -Vector3Dot(p, b), -Vector3Dot(p, c), 1.0f}};
    frame->SetViewMatrix4x4(view);
    frame->SetViewPoint(c, b, p);
    frame->SetViewMatrix3x4(pose_);
}
