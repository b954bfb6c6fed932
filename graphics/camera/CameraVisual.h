#pragma once

#include "core/resource/ResourceObject.h"
#include "graphics/camera/CameraVisualRecord.h"
#include "graphics/camera/Visual.h"

#include <string>

class CCameraVisual;
class I3DCamera;
class IRV3DSystem;

// The camera visual's instance: draws and places through its visual.
class CCameraVisualInstance final : public IVisualInstance {
public:
    explicit CCameraVisualInstance(CCameraVisual* visual) : visual_(visual) {}

    void Draw(const ObjectTransform& placement, int32_t a, float phase) override;
    int32_t GetKind() const override { return 1234; }
    void PlaceCamera(const Vector3& position, const Vector3& target);

private:
    CCameraVisual* visual_;
};

// Resource type 2000 (layout in CameraVisualRecord.h). It drives the 3D system's camera that is current when
// it is linked (the default camera, shared by every camera visual linked while it is current); drawing moves
// that camera to the placement.
class CCameraVisual final : public CResourceObject, public CVisual {
public:
    // Null with the reason when the record does not fit the image.
    static CCameraVisual* Build(const ResourceConstruction& construction, std::string& error);

    CCameraVisual(float fov, float farDistance) : fov_(fov), farDistance_(farDistance), instance_(this) {}

    // Takes the 3D system's current camera and gives it the field of view, the origin and no rotation.
    void Link(const ResourceConstruction& construction) override;

    IVisualInstance* GetInstance() override { return &instance_; }
    int32_t GetTypeCode() const override;
    // Field of view, far distance, then the placement's position and rotation; a is not used.
    void Draw(const ObjectTransform& placement, int32_t a, float phase) override;
    void SetFarDistance(float farDistance) { farDistance_ = farDistance; }
    // The camera's pose; null without a camera.
    const ObjectTransform* GetPose() const;
    // Field of view, far distance, position, then a look at the target with z up.
    void PlaceCamera(const Vector3& position, const Vector3& target);

    I3DCamera* GetCamera() const { return camera_; }

private:
    float fov_;
    float farDistance_;
    IRV3DSystem* system_ = nullptr;
    I3DCamera* camera_ = nullptr;
    CCameraVisualInstance instance_;
};
