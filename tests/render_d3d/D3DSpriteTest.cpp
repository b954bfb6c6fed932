/*
 * Draws 2D images on the hardware frame and compares single pixels with colours worked out by
 * hand. Images reach the frame in two ways: through SubmitSprite of an uploaded texture, or as a
 * SpriteDraw record handed to the frame itself, which looks the texture up by id. Pixels are read
 * after EndScene, except in the movie test, where the back buffer is written directly and
 * StartFrame alone decides whether it survives.
 */
#include "tests/render_d3d/D3DFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace d3dtest {
namespace {

TEST_F(D3DFrameTest, ClearBackgroundKeepsAMovieFrameOnce) {
    Open();
    StartFrame(10, 20, 30);
    EXPECT_TRUE(ColourNear(Pixel(0, 0), Rgb(10, 20, 30), 0));
    EXPECT_TRUE(ColourNear(Pixel(639, 479), Rgb(10, 20, 30), 0));

    platform::DisplaySurface& movie = *frame->GetBackBuffer();
    // The lock gives raw access to the 16-bit back buffer; the writes below rely on two bytes per
    // pixel in 565 order.
    platform::SurfaceLock lock;
    ASSERT_TRUE(movie.Lock(lock));
    for (int32_t y = 0; y < lock.height; ++y) {
        for (int32_t x = 0; x < lock.width; ++x) {
            const uint16_t pixel = x < 320 ? 0xF800 : 0x001F; // red left, blue right
            // Rows are pitch bytes apart, which may be more than 2 * width, so the row offset
            // comes from the pitch.
            std::memcpy(lock.bits + static_cast<size_t>(y) * lock.pitch + 2 * static_cast<size_t>(x), &pixel,
                        2);
        }
    }
    movie.Unlock();
    MovieFrameDrawn = 1;
    // With the flag set, this start keeps the movie picture and resets the flag to 0; the
    // following start clears to black again.
    StartFrame();
    EXPECT_EQ(MovieFrameDrawn, 0);
    EXPECT_TRUE(ColourNear(Pixel(10, 0), Rgb(255, 0, 0), 0));
    EXPECT_TRUE(ColourNear(Pixel(600, 479), Rgb(0, 0, 255), 0));
    StartFrame();
    EXPECT_TRUE(ColourNear(Pixel(10, 0), 0, 0));
}

TEST_F(D3DFrameTest, ASpriteCoversExactlyItsPixelsWithTheImageUpright) {
    Open();
    // Red top left, green top right, blue bottom left, white bottom right.
    const uint32_t texels[4] = {SourceTexel(255, 0, 0, 255), SourceTexel(0, 255, 0, 255),
                                SourceTexel(0, 0, 255, 255), SourceTexel(255, 255, 255, 255)};
    frame->UploadTexture(5, 2, 2, 32, reinterpret_cast<const uint8_t*>(texels), 1);
    StartFrame();
    frame->GetTexture(5)->SubmitSprite(100, 50, 40, 30, BlendMode::Half, 128, 128, 128, 0.0f, 1.0f, 0.0f,
                                       1.0f);
    frame->EndScene();
    // The sprite covers x 100 to 139 and y 50 to 79. The first four points are its corner pixels,
    // the last four lie one pixel outside each edge and must stay black.
    const struct {
        int32_t x, y;
        uint32_t colour;
    } cases[] = {{100, 50, Rgb(255, 0, 0)},
                 {139, 50, Rgb(0, 255, 0)},
                 {100, 79, Rgb(0, 0, 255)},
                 {139, 79, Rgb(255, 255, 255)},
                 {99, 50, 0},
                 {140, 50, 0},
                 {100, 49, 0},
                 {100, 80, 0}};
    for (const auto& c : cases) {
        EXPECT_TRUE(ColourNear(Pixel(c.x, c.y), c.colour)) << c.x << ", " << c.y;
    }
}

// Describes an image 10 pixels high with its top at y = 10, so several of them fit side by side in
// one row. A uRight below 1 shows only the left part of the texture.
SpriteDraw Image(SpriteDrawKind kind, int32_t x, int32_t width, uint16_t texture, uint32_t colour,
                 float uRight = 1.0f) {
    return {kind, x, 10, width, 10, 0.0f, 0.0f, uRight, 1.0f, 2, 1, texture, colour};
}

TEST_F(D3DFrameTest, ImagesOfThe2DPassTakeTheHardwareForms) {
    Open();
    const uint32_t texels[2] = {SourceTexel(200, 100, 50, 255), SourceTexel(0, 255, 0, 255)};
    frame->UploadTexture(6, 2, 1, 32, reinterpret_cast<const uint8_t*>(texels), 1);
    UploadFilled(7, 2, 2, SourceTexel(255, 255, 255, 255));
    UploadFilled(8, 2, 2, SourceTexel(0, 0, 255, 128)); // half transparent
    StartFrame(255, 0, 0);
    // Console colour 128 leaves the texels unchanged.
    frame->SubmitSprite(Image(SpriteDrawKind::Sprite, 10, 20, 6, 0x808080));
    // The left half of the image, half as wide, at the image's corner.
    frame->SubmitSprite(Image(SpriteDrawKind::Sprite, 50, 54, 6, 0x808080, 0.5f));
    // Channels past 128 come out brighter, each from its own byte: 0xFF8040 on white is (255, 255, 127).
    frame->SubmitSprite(Image(SpriteDrawKind::Sprite, 100, 20, 7, 0xFF8040));
    // A sprite blends by the texel alpha; a glyph is drawn opaque.
    frame->SubmitSprite(Image(SpriteDrawKind::Sprite, 140, 20, 8, 0x808080));
    // Same texture as the sprite before it, so only the kind accounts for the different result:
    // full blue instead of a mix with the red background.
    frame->SubmitSprite(Image(SpriteDrawKind::Glyph, 180, 20, 8, 0x808080));
    // A texture that is not there draws nothing.
    frame->SubmitSprite(Image(SpriteDrawKind::Sprite, 220, 20, 9, 0x808080));
    frame->EndScene();
    EXPECT_TRUE(ColourNear(Pixel(10, 10), Rgb(200, 100, 50)));
    EXPECT_TRUE(ColourNear(Pixel(29, 19), Rgb(0, 255, 0)));
    EXPECT_TRUE(ColourNear(Pixel(30, 10), Rgb(255, 0, 0), 0));
    EXPECT_TRUE(ColourNear(Pixel(50, 15), Rgb(200, 100, 50)));
    EXPECT_TRUE(ColourNear(Pixel(60, 15), Rgb(200, 100, 50)));
    // Half the texture at width 54 gives 27 pixels, x 50 to 76, so 77 is the first one left as
    // background.
    EXPECT_TRUE(ColourNear(Pixel(77, 15), Rgb(255, 0, 0), 0));
    EXPECT_TRUE(ColourNear(Pixel(110, 15), Rgb(255, 255, 127)));
    // Alpha 128 of 255 leaves 127 of the red background and adds 128 of blue.
    EXPECT_TRUE(ColourNear(Pixel(150, 15), Rgb(127, 0, 128), 2));
    EXPECT_TRUE(ColourNear(Pixel(190, 15), Rgb(0, 0, 255)));
    EXPECT_TRUE(ColourNear(Pixel(230, 15), Rgb(255, 0, 0), 0));
}

TEST_F(D3DFrameTest, OverbrightChannelsAreAddedInASecondPass) {
    Open();
    UploadFilled(8, 4, 4, SourceTexel(100, 100, 100, 255));
    StartFrame();
    CD3DTexture& texture = *frame->GetTexture(8);
    texture.SubmitSprite(0, 0, 10, 10, BlendMode::Half, 128, 128, 128, 0, 1, 0, 1);
    texture.SubmitSprite(20, 0, 10, 10, BlendMode::Half, 255, 128, 64, 0, 1, 0, 1);
    frame->EndScene();
    EXPECT_TRUE(ColourNear(Pixel(5, 5), Rgb(100, 100, 100)));
    // Diffuse (255, 255, 127), then (253, 0, 0) added.
    EXPECT_TRUE(ColourNear(Pixel(25, 5), Rgb(100 + 99, 100, 50)));
    // Consecutive sprites of one texture bind it once.
    EXPECT_EQ(frame->GetTextureChanges(), 1);
}

TEST_F(D3DFrameTest, SpritesDrawInSubmissionOrderAndTheAlphaTestCutsClearTexels) {
    Open();
    UploadFilled(1, 2, 2, SourceTexel(255, 0, 0, 255));
    UploadFilled(2, 2, 2, SourceTexel(0, 255, 0, 255));
    UploadFilled(3, 2, 2, SourceTexel(0, 0, 255, 4));   // below the alpha reference 8
    UploadFilled(4, 2, 2, SourceTexel(0, 0, 255, 128)); // half
    StartFrame();
    frame->GetTexture(1)->SubmitSprite(0, 0, 20, 20, BlendMode::Half, 128, 128, 128, 0, 1, 0, 1);
    frame->GetTexture(2)->SubmitSprite(10, 0, 20, 20, BlendMode::Opaque, 128, 128, 128, 0, 1, 0, 1);
    // Submitted as opaque over x 0 to 39, this would turn the earlier sprites blue if the alpha
    // test let its texels through. Pixel 38 lies under this sprite alone and shows that nothing
    // was written.
    frame->GetTexture(3)->SubmitSprite(0, 0, 40, 20, BlendMode::Opaque, 128, 128, 128, 0, 1, 0, 1);
    frame->GetTexture(4)->SubmitSprite(25, 0, 10, 20, BlendMode::Half, 128, 128, 128, 0, 1, 0, 1);
    frame->EndScene();
    EXPECT_TRUE(ColourNear(Pixel(5, 5), Rgb(255, 0, 0)));
    EXPECT_TRUE(ColourNear(Pixel(15, 5), Rgb(0, 255, 0)));
    // x 25 to 34 holds the half-transparent blue over the green sprite, which gives 127 green and
    // 128 blue.
    EXPECT_TRUE(ColourNear(Pixel(27, 5), Rgb(0, 127, 128), 2));
    EXPECT_TRUE(ColourNear(Pixel(38, 5), 0, 0));
    // Every sprite uses another texture, so each one costs a bind, including the one whose texels
    // are all cut.
    EXPECT_EQ(frame->GetTextureChanges(), 4);
}

} // namespace
} // namespace d3dtest
