/*
 * Draws small squares as 3D surfaces and checks pixels, draw statistics and depth buckets.
 * FlatSquare and TexturedSquare each pair a surface record with the drawable object built from it,
 * Flags packs the blend mode and sidedness, and Draw renders the object at a Placement. Surfaces
 * are submitted between StartFrame and EndScene; pixels and counters are read after EndScene,
 * since blended surfaces are sorted and moved opaque ones batched whatever the order of the Draw
 * calls. The phase and bucket tests ask the surface or the frame directly and draw nothing.
 */
#include "render_d3d/surface/D3DSurface.h"
#include "tests/render_d3d/D3DFixture.h"
#include "tests/render_d3d/TestSurface.h"

#include <gtest/gtest.h>

#include <cmath>

namespace d3dtest {
namespace {

// An unrotated pose; in the camera's view x goes right, y up and z into the depth.
ObjectTransform Placement(float x, float y, float z) {
    ObjectTransform pose;
    pose.rotation.SetIdentity();
    pose.position = {x, y, z};
    return pose;
}

// The mode starts at bit 5. Only modes 0 to 3 fit: a larger one would reach bit 7, which makes a
// surface skipped.
uint8_t Flags(BlendMode mode, bool doubleSided = true) {
    return static_cast<uint8_t>(static_cast<int>(mode) << 5 | (doubleSided ? kSurfaceDoubleSided : 0));
}

// A one-colour square of an untextured surface.
struct FlatSquare {
    // Half is half the edge length, so the default square is 40 units wide. All four corners share
    // the colour, which keeps the expected pixel the same anywhere inside.
    FlatSquare(Colour colour, uint8_t flags, int16_t half = 20,
               std::vector<std::array<int, 3>> triangles = kSquareTriangles)
        : surface(kSurfaceKindG3, flags, {Square(0, 0, half, 0)}, {{colour, colour, colour, colour}},
                  triangles),
          object(surface.record) {}
    // Has to stay declared before object: members are built in this order, and object is
    // constructed from surface.record.
    TestSurface surface;
    CD3DSurfaceG3 object;
};

// A square of a textured surface showing the whole of one texture.
struct TexturedSquare {
    // White vertex colours leave the texels unchanged, so pixels can be compared with the uploaded
    // colour.
    TexturedSquare(uint16_t texture, uint8_t flags, int16_t half = 20)
        : surface(kSurfaceKindGT3, flags, {Square(0, 0, half, 0)},
                  {std::vector<Colour>(4, Colour{255, 255, 255})}, kSquareTriangles, {texture}),
          object(surface.record) {}
    // Declared first for the same reason as in FlatSquare.
    TestSurface surface;
    CD3DSurfaceGT3 object;
};

void Draw(C3DSurface& surface, const ObjectTransform& placement, float phase = 0.0f) {
    surface.Render(nullptr, 0, 0, 0, 0.0f, phase, 0, placement);
}

// A point at offset x and depth z lands 320 * x / z pixels from this centre: 20 at depth 100 gives
// 64, 60 at depth 200 gives 96.
constexpr int32_t kCentreX = 320;
constexpr int32_t kCentreY = 240;

TEST_F(D3DFrameTest, TheDepthBufferDecidesWhatOpaqueSurfacesShow) {
    Open();
    FlatSquare red({255, 0, 0}, Flags(BlendMode::Opaque));
    FlatSquare green({0, 255, 0}, Flags(BlendMode::Opaque));
    for (bool nearFirst : {true, false}) {
        StartFrame();
        if (nearFirst) {
            Draw(green.object, Placement(0, 0, 100));
            Draw(red.object, Placement(60, 0, 200));
        } else {
            Draw(red.object, Placement(60, 0, 200));
            Draw(green.object, Placement(0, 0, 100));
        }
        frame->EndScene();
        EXPECT_TRUE(ColourNear(Pixel(kCentreX, kCentreY), Rgb(0, 255, 0), 0)) << nearFirst;
        // The far square shows where the near one (up to x = 384) does not cover it (x = 384 .. 448).
        EXPECT_TRUE(ColourNear(Pixel(kCentreX + 96, kCentreY), Rgb(255, 0, 0), 0)) << nearFirst;
        // Two squares of two triangles and four vertices each. The same numbers hold in the second
        // round, so the counters start again with each frame.
        EXPECT_EQ(frame->GetDrawCalls(), 2);
        EXPECT_EQ(frame->GetTriangles(), 4);
        EXPECT_EQ(frame->GetVertices(), 8);
    }
}

TEST_F(D3DFrameTest, BlendedSurfacesDrawFarToNearWhateverTheSubmissionOrder) {
    Open();
    // Far to near, red makes the background (255, 100, 0) and half blue then makes it (127, 50,
    // 128). The other way round red would be added last and stay at 255, so the pixel tells the
    // orders apart.
    FlatSquare red({255, 0, 0}, Flags(BlendMode::Add));
    FlatSquare blue({0, 0, 255}, Flags(BlendMode::Half));
    uint32_t first = 0;
    for (bool nearFirst : {true, false}) {
        StartFrame(0, 100, 0);
        if (nearFirst) {
            Draw(blue.object, Placement(0, 0, 100));
            Draw(red.object, Placement(0, 0, 300));
        } else {
            Draw(red.object, Placement(0, 0, 300));
            Draw(blue.object, Placement(0, 0, 100));
        }
        frame->EndScene();
        const uint32_t pixel = Pixel(kCentreX, kCentreY);
        // Red added to the green background, then half of it covered by blue (vertex alpha 128).
        EXPECT_TRUE(ColourNear(pixel, Rgb(127, 50, 128), 2)) << nearFirst;
        if (nearFirst) {
            first = pixel;
        } else {
            EXPECT_EQ(pixel, first);
        }
    }
}

TEST_F(D3DFrameTest, SingleSidedSurfacesLoseTheirClockwiseTriangles) {
    Open();
    // The same square with each triangle wound the other way; it shows only when the surface is
    // double-sided.
    const std::vector<std::array<int, 3>> reversed{{0, 1, 2}, {1, 3, 2}};
    struct Case {
        uint8_t flags;
        std::vector<std::array<int, 3>> triangles;
        bool drawn;
    };
    for (const Case& c : {Case{Flags(BlendMode::Opaque, false), kSquareTriangles, true},
                          Case{Flags(BlendMode::Opaque, false), reversed, false},
                          Case{Flags(BlendMode::Opaque, true), reversed, true}}) {
        FlatSquare square({255, 255, 0}, c.flags, 20, c.triangles);
        StartFrame();
        Draw(square.object, Placement(0, 0, 100));
        frame->EndScene();
        EXPECT_EQ(Pixel(kCentreX, kCentreY) != 0, c.drawn) << int{c.flags};
    }
}

TEST_F(D3DFrameTest, SkippedSurfacesAndMissingTexturesSubmitNothing) {
    Open();
    UploadFilled(2, 4, 4, SourceTexel(255, 255, 255, 255));
    // Either of the bits 0x10 and 0x80 alone keeps a surface from being drawn, even if everything
    // else about it is valid.
    FlatSquare bit4({255, 0, 0}, Flags(BlendMode::Opaque) | 0x10);
    FlatSquare bit7({255, 0, 0}, Flags(BlendMode::Opaque) | 0x80);
    // No texture was uploaded under id 9, so the surface is left out instead of being drawn
    // untextured.
    TexturedSquare missing(9, Flags(BlendMode::Opaque));
    TexturedSquare present(2, Flags(BlendMode::Opaque));
    StartFrame();
    Draw(bit4.object, Placement(0, 0, 100));
    Draw(bit7.object, Placement(0, 0, 100));
    Draw(missing.object, Placement(0, 0, 100));
    frame->EndScene();
    EXPECT_EQ(frame->GetDrawCalls(), 0);
    EXPECT_EQ(Pixel(kCentreX, kCentreY), 0u);
    // The counterpart with a texture that exists: the same placement and flags do draw, so the
    // zero above comes from the skipping.
    StartFrame();
    Draw(present.object, Placement(0, 0, 100));
    frame->EndScene();
    EXPECT_EQ(frame->GetDrawCalls(), 1);
    EXPECT_TRUE(ColourNear(Pixel(kCentreX, kCentreY), Rgb(255, 255, 255)));
}

TEST(D3DSurface, ThePhasePicksTheTextureInEqualSteps) {
    TestSurface surface(kSurfaceKindGT3, 0, {Square(0, 0, 1, 0)}, {std::vector<Colour>(4)}, kSquareTriangles,
                        {10, 11, 12, 13});
    const CD3DSurfaceGT3 object(surface.record);
    EXPECT_EQ(object.TextureAt(0.0f), 10);
    EXPECT_EQ(object.TextureAt(0.5f), 12);
    EXPECT_EQ(object.TextureAt(0.999f), 13);
    // The index is the phase times the number of textures, cut to a whole number: 0.5 * 4 = 2
    // gives 12 and 0.999 * 4 gives index 3. A phase of 1 would be index 4, past the end, and wraps
    // round to the first.
    EXPECT_EQ(object.TextureAt(1.0f), 10);
}

TEST_F(D3DFrameTest, OpaqueTexturedSurfacesThatOnlyMoveShareOneBatch) {
    Open();
    UploadFilled(4, 4, 4, SourceTexel(0, 0, 255, 255));
    TexturedSquare a(4, Flags(BlendMode::Opaque, false), 10);
    TexturedSquare b(4, Flags(BlendMode::Opaque, false), 10);
    TexturedSquare c(4, Flags(BlendMode::Opaque, false), 10);
    TexturedSquare twoSided(4, Flags(BlendMode::Opaque, true), 10);
    StartFrame();
    Draw(a.object, Placement(-60, 0, 100));
    Draw(b.object, Placement(0, 0, 100));
    Draw(c.object, Placement(60, 0, 100));
    frame->EndScene();
    // Three squares that differ only in position go out in one call with 3 * 2 triangles and one
    // texture bind.
    EXPECT_EQ(frame->GetDrawCalls(), 1);
    EXPECT_EQ(frame->GetTriangles(), 6);
    EXPECT_EQ(frame->GetTextureChanges(), 1);
    for (int32_t x : {kCentreX - 192, kCentreX, kCentreX + 192}) {
        EXPECT_TRUE(ColourNear(Pixel(x, kCentreY), Rgb(0, 0, 255))) << x;
    }
    // The squares are 64 pixels wide around x = 128, 320 and 512, so x = 224 lies in the gap
    // between the first two.
    EXPECT_EQ(Pixel(kCentreX - 96, kCentreY), 0u);

    // A rotated or double-sided surface is drawn on its own.
    ObjectTransform turned = Placement(0, 60, 100);
    turned.rotation.SetAxisAngle(0, 0, 1, 0.125f);
    StartFrame();
    Draw(a.object, Placement(-60, 0, 100));
    Draw(b.object, turned);
    Draw(twoSided.object, Placement(60, 0, 100));
    frame->EndScene();
    // One call for the batch, which now holds only the first square, one for the rotated and one
    // for the double-sided square.
    EXPECT_EQ(frame->GetDrawCalls(), 3);
    // The texture is bound once for the surfaces drawn one by one and once for the batch.
    EXPECT_EQ(frame->GetTextureChanges(), 2);
    // The rotated square sits at y = 60 and depth 100, which is 192 pixels above the centre.
    EXPECT_TRUE(ColourNear(Pixel(kCentreX, kCentreY - 192), Rgb(0, 0, 255)));
}

TEST_F(D3DFrameTest, ACutOutTextureDrawsItsBlendedSurfacesOpaque) {
    Open();
    // 20 % clear, 75 % opaque and 5 % half-transparent texels: a cut-out; the same with 12 % half-transparent
    // texels is not. The centre texel is half-transparent in both.
    const auto image = [](int semi) {
        // 10 x 10 texels, so each texel is one percent. The clear ones fill the first two rows,
        // the semi ones start at index 40.
        std::vector<uint32_t> texels(100, SourceTexel(255, 0, 0, 255));
        for (int i = 0; i < 20; ++i) {
            texels[static_cast<size_t>(i)] = SourceTexel(0, 0, 0, 0);
        }
        for (int i = 0; i < semi; ++i) {
            texels[static_cast<size_t>(40 + i)] = SourceTexel(255, 0, 0, 128);
        }
        // Index 55 is in row 5, column 5, and lies outside the run from 40 in both images, so it
        // adds one semi texel: image(4) holds 5 and image(11) holds 12.
        texels[55] = SourceTexel(255, 0, 0, 128);
        return texels;
    };
    const std::vector<uint32_t> cutOut = image(4);
    const std::vector<uint32_t> soft = image(11);
    frame->UploadTexture(1, 10, 10, 32, reinterpret_cast<const uint8_t*>(cutOut.data()), 1);
    frame->UploadTexture(2, 10, 10, 32, reinterpret_cast<const uint8_t*>(soft.data()), 1);
    EXPECT_TRUE(frame->GetTexture(1)->IsCutOut());
    EXPECT_FALSE(frame->GetTexture(2)->IsCutOut());
    for (uint16_t id : {1, 2}) {
        TexturedSquare square(id, Flags(BlendMode::Half), 100);
        StartFrame(0, 0, 200);
        Draw(square.object, Placement(0, 0, 100));
        frame->EndScene();
        // The square spans x 0 .. 640 and y -80 .. 560: the centre of texel (5, 5) is pixel (352, 272).
        const uint32_t pixel = Pixel(352, 272);
        // The cut-out ignores the texel's alpha of 128 and shows plain red. The soft texture
        // blends: 128 of red, and 200 * 127 / 255, about 100, of the blue background.
        EXPECT_TRUE(ColourNear(pixel, id == 1 ? Rgb(255, 0, 0) : Rgb(128, 0, 100), 4)) << id;
    }
}

TEST_F(D3DFrameTest, DarkeningGeometryIsProjectedFarOnlyForItself) {
    Open();
    FlatSquare dark({128, 128, 128}, Flags(BlendMode::Subtract));
    FlatSquare glow({0, 100, 0}, Flags(BlendMode::Add));
    // Kept for the comparison at the end: whatever projection the darkening square is drawn with,
    // the frame's own matrix and far distance must be unchanged afterwards.
    const Matrix44 camera = frame->GetProjectionMatrix();
    StartFrame(200, 200, 200);
    Draw(dark.object, Placement(0, 0, 100));
    Draw(glow.object, Placement(0, 0, 50));
    frame->EndScene();
    // Darkened by the inverse source colour, then the additive square on top.
    EXPECT_TRUE(ColourNear(Pixel(kCentreX, kCentreY), Rgb(100, 200, 100), 2));
    EXPECT_EQ(frame->GetFarDistance(), 1000.0f);
    EXPECT_EQ(0, std::memcmp(frame->GetProjectionMatrix().m, camera.m, sizeof camera.m));
}

TEST_F(D3DFrameTest, SurfacesGoToTheBucketOfTheirDepth) {
    Open();
    struct Case {
        float z;
        int16_t bias; // as stored; construction makes 9 into 10
        int32_t bucket;
    };
    // Depth 30 (near) .. 1000 (far) over 4096 buckets.
    for (const Case& c : {Case{10, 0, 0}, Case{30, 0, 0}, Case{515, 0, 2047}, Case{1000, 0, 4095},
                          Case{5000, 0, 4095}, Case{515, 9, 2097}, Case{515, -9, 1997}}) {
        TestSurface surface(kSurfaceKindG3, 0, {Square(0, 0, 1, 0)}, {std::vector<Colour>(4)},
                            kSquareTriangles);
        // With the surface's centre at depth 0, the bucket depends on the placement's z alone.
        surface.record.centre[2] = 0;
        // Set before the object is built, because construction is what adjusts the bias.
        surface.record.orderingBias = c.bias;
        const CD3DSurfaceG3 object(surface.record);
        const ObjectTransform at = Placement(0, 0, c.z);
        // An identity rotation with the position in elements 12 to 14.
        const float world[16] = {
            1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, at.position.x, at.position.y, at.position.z, 1};
        EXPECT_EQ(frame->SurfaceBucket(object, world), c.bucket) << c.z << " " << c.bias;
    }
}

} // namespace
} // namespace d3dtest
