/*
 * Checks the camera's field of view, pose and upload to the render frame, then the visual that
 * steers the camera from a stored record. The first fixture works on the current camera directly;
 * the second lays a record into an image, builds the visual from it and reads the effect back
 * through the same camera. Angles are in turns, so 0.25 is a right angle, and a camera looks along
 * its own negative z axis. The camera keeps its state between calls, so their order within a test
 * matters.
 */
#include "foundation/matrix44/Matrix44.h"
#include "graphics/camera/CameraVisual.h"
#include "graphics/engine/GraphicsIds.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/support/RecordingRenderFrame.h"
#include "tools/archive/GraphicsRecords.h"

namespace {

using gfxtest::Placement;

void ExpectVector(const Vector3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-6f);
    EXPECT_NEAR(v.y, y, 1e-6f);
    EXPECT_NEAR(v.z, z, 1e-6f);
}

class CameraTest : public gfxtest::GraphicsTest {};

TEST_F(CameraTest, FieldOfViewGivesTheProjectionDistanceAndTheFarPlane) {
    const struct {
        float fov;
        int32_t distance;
    } cases[] = {{0.25f, 160}, {0.2f, 220}};
    for (const auto& c : cases) {
        Camera().SetFov(c.fov, 1000.0f);
        EXPECT_EQ(Camera().GetProjectionDistance(), c.distance);
        EXPECT_FLOAT_EQ(Camera().GetFovRadians(), c.fov * 6.2831855f);
    }
    // These checks depend on the loop's last case, field of view 0.2 and far distance 1000, still
    // being set.
    EXPECT_EQ(FrustumPlanes[2].nz, 1.0f);
    EXPECT_EQ(FrustumPlanes[2].d, 1500.0f);
    float fov = 0.0f, farDistance = 0.0f;
    Camera().GetFov(&fov, &farDistance);
    EXPECT_EQ(fov, 0.2f);
    EXPECT_EQ(farDistance, 1000.0f);
}

TEST_F(CameraTest, DefaultCameraLooksAlongXWithZUp) {
    const ObjectTransform* pose = Camera().GetPosition();
    Vector3 axis;
    // The columns are the camera's own axes in world space: its right is -y, its up is z and its
    // back is -x. A point 10 ahead on x therefore lands at -10 on the camera's z axis.
    ExpectVector(pose->rotation.GetColumn(axis, 0), 0.0f, -1.0f, 0.0f);
    ExpectVector(pose->rotation.GetColumn(axis, 1), 0.0f, 0.0f, 1.0f);
    ExpectVector(pose->rotation.GetColumn(axis, 2), -1.0f, 0.0f, 0.0f);
    Vector3 seen;
    ExpectVector(Camera().InverseTransformPoint(seen, Vector3{10.0f, 0.0f, 0.0f}), 0.0f, 0.0f, -10.0f);
}

TEST_F(CameraTest, UploadGivesTheFrameProjectionViewAndPose) {
    // The camera is not handed this frame, so it has to exist before UploadToFrame for the calls
    // to be recorded.
    RecordingRenderFrame frame;
    Camera().SetFov(0.25f, 800.0f);
    Camera().SetPosition(Vector3{0.0f, 0.0f, 0.0f});
    Camera().UploadToFrame();
    const std::vector<std::string> order = {"SetProjection", "SetViewMatrix4x4", "SetViewMatrix3x4"};
    EXPECT_EQ(frame.calls, order);
    ASSERT_EQ(frame.projection.size(), 3u);
    EXPECT_EQ(frame.projection[0], 30.0f);
    EXPECT_EQ(frame.projection[1], 800.0f);
    EXPECT_FLOAT_EQ(frame.projection[2], 0.25f * 6.2831855f);
    Vector3 view;
    // The view matrix counts depth as positive ahead, so this point gives +10 where
    // InverseTransformPoint gives -10.
    ExpectVector(Matrix44TransformPoint(view, Vector3{10.0f, 0.0f, 0.0f}, frame.viewMatrix), 0.0f, 0.0f,
                 10.0f);
    ExpectVector(frame.viewForward, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(frame.cameraPose.rotation.m[3], Camera().GetPosition()->rotation.m[3]);
}

TEST_F(CameraTest, ActivateMakesTheCameraCurrent) {
    I3DCamera* other = System().CreateCamera();
    I3DCamera* first = System().GetCamera();
    EXPECT_EQ(other->Activate(), other);
    EXPECT_EQ(System().GetCamera(), other);
    // Makes the first camera current again before the other is destroyed, so that the system is
    // not left with a destroyed current camera.
    first->Activate();
    System().DestroyCamera(other);
}

TEST_F(CameraTest, PoseOperationsUseTheCameraPose) {
    Camera().SetPosition(Vector3{1.0f, 2.0f, 3.0f});
    Camera().SetRotationAngles(0.0f, 0.0f, 0.25f);
    Vector3 out;
    ExpectVector(Camera().RotateVector(out, Vector3{1.0f, 0.0f, 0.0f}), 0.0f, 1.0f, 0.0f);
    // The quarter turn about z takes (1, 0, 0) to (0, 1, 0), and adding the position (1, 2, 3)
    // gives (1, 3, 3). The inverse on the next line subtracts the position first and then turns
    // back.
    ExpectVector(Camera().TransformPoint(out, Vector3{1.0f, 0.0f, 0.0f}), 1.0f, 3.0f, 3.0f);
    ExpectVector(Camera().InverseTransformPoint(out, Vector3{1.0f, 3.0f, 3.0f}), 1.0f, 0.0f, 0.0f);
    ExpectVector(Camera().InverseRotateVector(out, Vector3{0.0f, 1.0f, 0.0f}), 1.0f, 0.0f, 0.0f);
    const ObjectTransform here = Placement(1.0f, 0.0f, 0.0f);
    ObjectTransform composed, back;
    Camera().ComposePose(composed, here);
    Camera().InverseComposePose(back, composed);
    ExpectVector(back.position, 1.0f, 0.0f, 0.0f);
    Matrix33 m, r;
    Camera().InverseRotateMatrix(r, Camera().RotateMatrix(m, here.rotation));
    EXPECT_NEAR(r.m[0], 1.0f, 1e-6f);
    Quaternion identity{0.0f, 0.0f, 0.0f, 1.0f};
    Camera().SetRotationQuaternion(identity);
    // The middle diagonal element is 0 under the quarter turn set above, so 1 shows that the
    // quaternion replaced the rotation.
    EXPECT_EQ(Camera().GetPosition()->rotation.m[4], 1.0f);
}

class CameraVisualTest : public gfxtest::GraphicsTest {
protected:
    CCameraVisual* Build(float fov, float farDistance) {
        return image.Build<CCameraVisual>(CameraVisualTypeId,
                                          image.Add(archive::CameraVisualRecord(fov, farDistance)));
    }
    gfxtest::TestImage image;
};

TEST_F(CameraVisualTest, DrivesTheCurrentCamera) {
    Camera().SetPosition(Vector3{9.0f, 9.0f, 9.0f});
    CCameraVisual* visual = Build(0.2f, 2000.0f);
    ASSERT_TRUE(visual);
    EXPECT_EQ(visual->GetCamera(), &Camera());
    EXPECT_EQ(visual->GetTypeCode(), 2000);
    // Building alone already resets the pose: the position (9, 9, 9) is gone, and the identity
    // rotation replaces the default one, whose first element is 0.
    ExpectVector(Camera().GetPosition()->position, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(Camera().GetPosition()->rotation.m[0], 1.0f);
    EXPECT_EQ(Camera().GetFarDistance(), 2000.0f);

    ObjectTransform placement = Placement(4.0f, 5.0f, 6.0f);
    placement.rotation.SetRotationYXZ(0.0f, 0.0f, 0.25f);
    // Moves the camera away from the visual's settings, so that the distance 220 and the far
    // distance 3000 after Draw can only come from the visual.
    Camera().SetFov(0.25f, 10.0f);
    visual->SetFarDistance(3000.0f);
    IVisualInstance* instance = visual->GetInstance();
    EXPECT_EQ(instance->GetKind(), 1234);
    instance->Draw(placement, 0, 0.0f);
    EXPECT_EQ(Camera().GetFarDistance(), 3000.0f);
    EXPECT_EQ(Camera().GetProjectionDistance(), 220);
    ExpectVector(visual->GetPose()->position, 4.0f, 5.0f, 6.0f);
    EXPECT_EQ(visual->GetPose()->rotation.m[1], placement.rotation.m[1]);
}

TEST_F(CameraVisualTest, PlacesTheCameraLookingAtATarget) {
    CCameraVisual* visual = Build(0.25f, 500.0f);
    ASSERT_TRUE(visual);
    static_cast<CCameraVisualInstance*>(visual->GetInstance())
        ->PlaceCamera(Vector3{0.0f, 0.0f, 0.0f}, Vector3{0.0f, 10.0f, 0.0f});
    Vector3 seen;
    // The target lies 10 units from the eye, so it must appear straight ahead, at -10 on the
    // camera's z axis.
    ExpectVector(Camera().InverseTransformPoint(seen, Vector3{0.0f, 10.0f, 0.0f}), 0.0f, 0.0f, -10.0f);
}

TEST_F(CameraVisualTest, ShortRecordsAreNotBuilt) {
    archive::RecordBuilder record = archive::CameraVisualRecord(0.25f, 500.0f);
    const size_t at = image.Add(record);
    // Ends the image 20 bytes into the record; the build must give null instead of reading on.
    image.Bytes().resize(at + 20);
    EXPECT_FALSE(image.Build<CCameraVisual>(CameraVisualTypeId, at));
}

} // namespace
