/*
 * Checks that rendering turns the camera settings into six frustum planes and that bounding
 * spheres are then culled against them. Render writes the planes to the global FrustumPlanes
 * array, which the visibility answers depend on, so the culling test sets the field of view and
 * renders once before it asks about a sphere. Render does this work while a RecordingRenderFrame
 * is alive; the frame also logs its calls, which shows their order.
 */
#include "graphics/mesh/Surface.h"
#include "tests/graphics/GraphicsFixture.h"
#include "tests/support/RecordingRenderFrame.h"

namespace {

using gfxtest::Placement;

class FrustumTest : public gfxtest::GraphicsTest {};

TEST_F(FrustumTest, RenderFillsThePlanesUploadsAndPresents) {
    RecordingRenderFrame frame;
    Camera().SetFov(0.25f, 1000.0f);
    EXPECT_EQ(System().Render(), 0);
    // Each row is a unit normal and a distance, negative on the outside. The side planes lean 45
    // degrees (0.7071068 is sin 45); in the last two rows nz is 0.75 of that and ny brings the
    // length to 1: 0.71875 + 0.28125. The 1000 given to SetFov comes out as 1500 in the far plane.
    const FrustumPlane expected[6] = {
        {0.7071068f, 0.0f, -0.7071068f, 0.0f}, {-0.7071068f, 0.0f, -0.7071068f, 0.0f},
        {0.0f, 0.0f, 1.0f, 1500.0f},           {0.0f, 0.0f, -1.0f, 0.0f},
        {0.0f, 0.8477912f, -0.5303301f, 0.0f}, {0.0f, -0.8477912f, -0.5303301f, 0.0f}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(FrustumPlanes[i].nx, expected[i].nx, 1e-6f);
        EXPECT_NEAR(FrustumPlanes[i].ny, expected[i].ny, 1e-6f);
        EXPECT_NEAR(FrustumPlanes[i].nz, expected[i].nz, 1e-6f);
        EXPECT_NEAR(FrustumPlanes[i].d, expected[i].d, 1e-6f);
    }
    const std::vector<std::string> order = {"SetProjection", "SetViewMatrix4x4", "SetViewMatrix3x4",
                                            "EndScene", "Present"};
    EXPECT_EQ(frame.calls, order);
    frame.calls.clear();
    EXPECT_EQ(System().BeginFrame(), &frame);
    EXPECT_EQ(frame.calls, (std::vector<std::string>{"BeginFrame", "ClearBackground"}));
}

TEST_F(FrustumTest, WithoutAFrameNothingHappens) {
    EXPECT_EQ(System().BeginFrame(), nullptr);
    EXPECT_EQ(System().Render(), 0);
}

// A surface record holding only the bounding sphere.
class SphereSurface final : public C3DSurface {
public:
    SphereSurface(int16_t x, int16_t y, int16_t z, uint16_t radius) : C3DSurface(Sphere(x, y, z, radius)) {}
    void Render(IRVDisplay*, int32_t, int32_t, int32_t, float, float, uint32_t,
                const ObjectTransform&) override {}

private:
    // Static because it runs in the base class initialiser, before the object exists.
    static SurfaceRecord Sphere(int16_t x, int16_t y, int16_t z, uint16_t radius) {
        SurfaceRecord record;
        record.centre[0] = x;
        record.centre[1] = y;
        record.centre[2] = z;
        record.radius = radius;
        return record;
    }
};

TEST_F(FrustumTest, SpheresTouchingAPlaneFromOutsideStayVisible) {
    RecordingRenderFrame frame;
    Camera().SetFov(0.25f, 1000.0f);
    System().Render();
    // The default camera looks along world x, its local z is world -x: a world point (x, 0, 0) is at view z
    // = -x. The near plane z = 0 and the far plane view z = -1500.
    const struct {
        const char* name;
        int16_t x;
        uint16_t radius;
        int32_t visible;
    } cases[] = {
        {"in front", 100, 10, 1},
        {"behind, touching the near plane", -10, 10, 1},
        {"behind, one unit clear of the near plane", -11, 10, 0},
        {"beyond the far plane, touching it", 1510, 10, 1},
        {"beyond the far plane, clear of it", 1511, 10, 0},
    };
    // A sphere is hidden once its distance to a plane falls below minus its radius. At x = -10 the
    // near plane gives exactly -10 and the sphere stays; at x = -11 it gives -11 < -10. At x =
    // 1511 the far plane gives -1511 + 1500 = -11.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SphereSurface surface(0, 0, 0, c.radius);
        EXPECT_EQ(surface.IsVisible(Camera(), Placement(static_cast<float>(c.x), 0.0f, 0.0f)), c.visible);
    }
    // Off to the side: the left plane through the origin at 45 degrees.
    const SphereSurface side(0, 0, 0, 0);
    EXPECT_EQ(side.IsVisible(Camera(), Placement(100.0f, 99.0f, 0.0f)), 1);
    // 0.7071068 * (100 - 101) is negative and the radius is 0, so one unit past the diagonal is
    // enough.
    EXPECT_EQ(side.IsVisible(Camera(), Placement(100.0f, 101.0f, 0.0f)), 0);
    // The centre is placed with the placement's rotation.
    const SphereSurface offset(0, 2000, 0, 5);
    ObjectTransform turned = Placement(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(offset.IsVisible(Camera(), turned), 0);
    turned.rotation.SetRotationYXZ(0.0f, 0.0f, -0.25f);
    EXPECT_EQ(offset.IsVisible(Camera(), turned), 0); // 2000 along x, past the far plane
    // The placement's -2000 cancels the centre's 2000, which leaves the sphere at (500, 0, 0).
    EXPECT_EQ(offset.IsVisible(Camera(), Placement(500.0f, -2000.0f, 0.0f)), 1);
}

} // namespace
