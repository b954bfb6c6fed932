/*
 * Turns a stored field of view and far distance into settings of the 3D system's camera. Build
 * reads the two values, Link picks up the camera, and from then on Draw or PlaceCamera writes lens
 * and pose to it. The instance only forwards to its visual, and without a camera these calls do
 * nothing.
 */
#include "graphics/camera/CameraVisual.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "foundation/util/ObjectArena.h"
#include "graphics/camera/Camera.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/system3d/3DSystem.h"

void CCameraVisualInstance::Draw(const ObjectTransform& placement, int32_t a, float phase) {
    visual_->Draw(placement, a, phase);
}

void CCameraVisualInstance::PlaceCamera(const Vector3& position, const Vector3& target) {
    visual_->PlaceCamera(position, target);
}

CCameraVisual* CCameraVisual::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView record = construction.record;
    // The whole record has to fit, run-time words included, although only two floats are read from
    // it.
    if (!record.Has(0, kCameraVisualRecordSize)) {
        error = "camera visual record outside the image";
        return nullptr;
    }
    return construction.arena->New<CCameraVisual>(record.F32(kCameraVisualFovOffset),
                                                  record.F32(kCameraVisualFarDistanceOffset));
}

void CCameraVisual::Link(const ResourceConstruction&) {
    system_ = GetInterfaceAs<IRV3DSystem>(GraphicEngineComponentId, System3DInterfaceId);
    camera_ = system_ ? system_->GetCamera() : nullptr;
    if (!camera_) {
        return;
    }
    Matrix33 identity;
    camera_->SetFov(fov_, farDistance_);
    camera_->SetPosition(Vector3{0.0f, 0.0f, 0.0f});
    camera_->SetRotationMatrix(identity.SetIdentity());
}

int32_t CCameraVisual::GetTypeCode() const {
    return CameraVisualTypeId;
}

void CCameraVisual::Draw(const ObjectTransform& placement, int32_t, float) {
    if (!camera_) {
        return;
    }
    // Other visuals may share this camera, so the lens is written again on each draw; a new
    // SetFarDistance value also takes effect here.
    camera_->SetFov(fov_, farDistance_);
    camera_->SetPosition(placement.position);
    camera_->SetRotationMatrix(placement.rotation);
}

const ObjectTransform* CCameraVisual::GetPose() const {
    return camera_ ? camera_->GetPosition() : nullptr;
}

void CCameraVisual::PlaceCamera(const Vector3& position, const Vector3& target) {
    if (!camera_) {
        return;
    }
    camera_->SetFov(fov_, farDistance_);
    // The position goes in before LookAt, which measures the viewing direction from the camera's
    // stored position.
    camera_->SetPosition(position);
    camera_->LookAt(target, Vector3{0.0f, 0.0f, 1.0f});
}
