/*
 * Checks what Present puts on the screen: the ordering table and the sprite list are drawn into a
 * black frame buffer, copied to the back buffer, and then flipped in full screen or blitted in a
 * window. Tests submit records, call Present and read pixels back from the primary surface, often
 * at points chosen so that the covering shape reveals the drawing order. Present also empties what
 * it drew, restores lost surfaces and writes the statistics overlay. The global MovieFrameDrawn
 * makes it show the back buffer as it stands and keep the scene for the next call.
 */
#include "platform/TraceSink.h"
#include "platform/display/SurfaceText.h"
#include "tests/render_soft/FrameFixture.h"
#include "tests/render_soft/RasterFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using frametest::FlatG3;
using frametest::FlatGT3;
using frametest::FrameFixture;
using frametest::kBlue565;
using frametest::kGreen;
using frametest::kGreen565;
using frametest::kRed;
using frametest::kRed565;
using frametest::SourceTexel;

constexpr uint32_t kWhiteTexel = SourceTexel(255, 255, 255, 255);

// Red and green move up one bit and the new low bit of green stays 0, so white 0x7FFF becomes
// 0xFFDF. To555 drops that bit again, which makes the way there and back exact.
uint16_t To565(uint16_t rgb555) {
    return static_cast<uint16_t>(((rgb555 & 0x7FE0) << 1) | (rgb555 & 0x001F));
}

uint16_t To555(uint16_t rgb565) {
    return static_cast<uint16_t>(((rgb565 >> 1) & 0x7FE0) | (rgb565 & 0x001F));
}

void Fill(platform::DisplaySurface& surface, uint16_t value) {
    std::vector<uint16_t> line(static_cast<size_t>(surface.Width()), value);
    for (int32_t y = 0; y < surface.Height(); ++y) {
        // Rows are found through the pitch, which may be larger than the width times two bytes.
        std::memcpy(surface.Bits() + static_cast<size_t>(y) * surface.Pitch(), line.data(), line.size() * 2);
    }
}

SpriteRect Sprite(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t textureId,
                  uint32_t colour) {
    return {left, top, right, bottom, 0, 0, colour, textureId};
}

class Present : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on a finished
    // Init.
    void SetUp() override { ASSERT_EQ(f.Init(), 1); }

    OrderingTable& Table() { return f.frame->GetOrderingTable(); }

    FrameFixture f;
};

TEST_F(Present, WithNothingSubmittedTheBlackFrameBufferIsShown) {
    // White beforehand, so the black seen later must have been written by Present.
    Fill(*f.frame->GetBackBuffer(), 0xFFFF);
    EXPECT_EQ(f.Present(), 0);
    EXPECT_EQ(f.display.FlipCount(), 1);
    EXPECT_TRUE(f.display.LastFlipWaited());
    EXPECT_EQ(f.frame->GetTrianglesDrawn(), 0);
    const platform::DisplaySurface& primary = *f.display.Primary();
    const uint8_t* bits = primary.Bits();
    EXPECT_TRUE(
        std::all_of(bits, bits + primary.Pitch() * primary.Height(), [](uint8_t b) { return b == 0; }));
}

TEST_F(Present, BucketsArePaintedFarToNearTexturedFirstAndSpritesLast) {
    f.UploadFilled(1, 1, 1, kWhiteTexel);
    // Bucket 2000 is farther away than bucket 10. The two records in bucket 10 overlap, and the
    // plain red one has to cover the textured one.
    Table().InsertG3(2000, FlatG3(0, 0, 400, 0, 0, 400, kGreen));
    Table().InsertG3(10, FlatG3(0, 0, 200, 0, 0, 200, kRed));
    Table().InsertGT3(10, FlatGT3(0, 0, 100, 0, 0, 100, 0xF8F8F8, 1));
    f.frame->SubmitSprite(Sprite(10, 10, 30, 30, 1, 0x808080));
    f.Present();

    // The sprite lies over the red triangle. Its colour 0x80 halves the white texel, from 31 to 15
    // in five bits.
    EXPECT_EQ(f.Screen(20, 20), To565(rastertest::Rgb555(15, 15, 15)));
    EXPECT_EQ(f.Screen(40, 40), kRed565);
    // 150 + 150 is beyond the red triangle's edge at 200 but within the green one's at 400. The
    // point 300, 300 is outside both and stays black.
    EXPECT_EQ(f.Screen(150, 150), kGreen565);
    EXPECT_EQ(f.Screen(300, 300), 0);
    // Three triangles and the sprite.
    EXPECT_EQ(f.frame->GetTrianglesDrawn(), 4);
    EXPECT_TRUE(Table().GT3Bucket(10).empty());
    EXPECT_TRUE(f.frame->GetSpriteList().empty());

    // Everything was drawn once: the next frame is black again.
    f.Present();
    EXPECT_EQ(f.Screen(40, 40), 0);
}

TEST_F(Present, TexturePositionsAreRescaledToTheTextureSize) {
    const struct {
        uint32_t width;
        uint16_t u;
        int column;
    } cases[] = {{64, 128, 31}, {64, 255, 63}, {64, 0, 0}, {1, 200, 0}};
    for (const auto& c : cases) {
        std::vector<uint32_t> texels;
        for (uint32_t k = 0; k < c.width; ++k) {
            // Each column gets a colour that encodes its number, so the pixel on the screen tells
            // which column was read.
            const uint16_t t = rastertest::IndexTexel(static_cast<int>(k));
            texels.push_back(SourceTexel(rastertest::Red(t) << 3, rastertest::Green(t) << 3,
                                         rastertest::Blue(t) << 3, 255));
        }
        f.frame->UploadTexture(2, c.width, 1, 32, reinterpret_cast<const uint8_t*>(texels.data()), 1);
        GT3Primitive record = FlatGT3(0, 0, 100, 0, 0, 100, 0xF8F8F8, 2, BlendMode::Half);
        // The same position at all three vertices makes the whole triangle read a single texel, so
        // any pixel inside it will do.
        for (GT3Vertex& vertex : record.vertices) {
            vertex.u = c.u;
            vertex.v = 255;
        }
        Table().InsertGT3(0, record);
        f.Present();
        EXPECT_EQ(rastertest::TexelIndex(To555(f.Screen(10, 10))), c.column) << c.width << " " << c.u;
    }
}

TEST_F(Present, RecordsWhoseTextureHasNoTexelsDrawNothing) {
    Table().InsertGT3(0, FlatGT3(0, 0, 100, 0, 0, 100, 0xF8F8F8, 5));
    f.frame->SubmitSprite(Sprite(0, 0, 50, 50, 6, 0x808080));
    platform::TraceCapture trace;
    // A texture id of 1024 is refused at submission. Id 6 is accepted although it has no texels,
    // and its sprite is dropped when Present draws.
    f.frame->SubmitSprite(Sprite(0, 0, 50, 50, 1024, 0x808080));
    EXPECT_EQ(f.frame->GetSpriteList().size(), 1u);
    f.Present();
    EXPECT_EQ(f.Screen(10, 10), 0);
    EXPECT_EQ(f.frame->GetTrianglesDrawn(), 0);
    EXPECT_TRUE(f.frame->GetSpriteList().empty());
}

TEST_F(Present, AMovieFrameIsShownAndTheSceneWaitsForTheNextPresent) {
    Table().InsertG3(5, FlatG3(0, 0, 200, 0, 0, 200, kRed));
    Fill(*f.frame->GetBackBuffer(), 0x1234);
    // Present clears this flag itself, so one movie frame holds back the scene for one call and
    // does not leak into later tests.
    MovieFrameDrawn = 1;
    f.Present();
    EXPECT_EQ(MovieFrameDrawn, 0);
    EXPECT_EQ(f.Screen(10, 10), 0x1234);
    EXPECT_EQ(f.Screen(600, 400), 0x1234);
    EXPECT_EQ(f.frame->GetTrianglesDrawn(), 0);

    // Added while the red triangle of the held scene is still in bucket 5. Bucket 4 is nearer, so
    // green covers red where both reach, and 100, 20 still shows red.
    Table().InsertG3(4, FlatG3(0, 0, 50, 0, 0, 50, kGreen));
    f.Present();
    EXPECT_EQ(f.Screen(10, 10), kGreen565);
    EXPECT_EQ(f.Screen(100, 20), kRed565);
    EXPECT_EQ(f.Screen(600, 400), 0);
}

TEST_F(Present, TheFlipWaitsForTheVerticalBlankOnlyWhenAsked) {
    f.Present(0);
    EXPECT_FALSE(f.display.LastFlipWaited());
    f.Present(1);
    EXPECT_TRUE(f.display.LastFlipWaited());
    EXPECT_EQ(f.display.FlipCount(), 2);
}

TEST_F(Present, LostSurfacesAreRestoredAtOnce) {
    f.display.LoseSurfaces();
    // The result 1 reports that surfaces had to be restored; the next call returns 0 and restores
    // nothing more.
    EXPECT_EQ(f.Present(), 1);
    EXPECT_EQ(f.display.RestoreCount(), 1);
    EXPECT_EQ(f.Present(), 0);
    EXPECT_EQ(f.display.RestoreCount(), 1);
}

TEST(PresentWindowed, TheBackBufferIsBlittedIntoTheClientArea) {
    platform::HeadlessDisplayConfig config;
    config.screenWidth = 800;
    config.screenHeight = 600;
    config.clientArea = {100, 50, 640, 480};
    FrameFixture f(SoftFrameSize::Size640x480, config, frametest::VideoSettings(640, 480, 16, true));
    ASSERT_EQ(f.Init(), 1);
    f.frame->GetOrderingTable().InsertG3(1, FlatG3(0, 0, 200, 0, 0, 200, frametest::kBlue));
    f.Present();
    EXPECT_EQ(f.display.FlipCount(), 0);
    EXPECT_EQ(f.display.BlitCount(), 1);
    EXPECT_EQ(f.display.LastBlitDestination().left, 100);
    EXPECT_EQ(f.display.LastBlitDestination().top, 50);
    // Screen positions include the window's offset: 110, 60 is pixel 10, 10 of the back buffer,
    // inside the triangle. The next point is outside the client area, and the last is its far
    // corner, which the triangle does not reach.
    EXPECT_EQ(f.Screen(110, 60), kBlue565);
    EXPECT_EQ(f.Screen(90, 40), 0);
    EXPECT_EQ(f.Screen(100 + 639, 50 + 479), 0);
}

TEST(PresentWindowed, ABackBufferOfThirtyTwoBitsGetsNoCopy) {
    platform::HeadlessDisplayConfig config;
    config.desktopFormat = platform::kXrgb8888;
    FrameFixture f(SoftFrameSize::Size640x480, config, frametest::VideoSettings(640, 480, 16, true));
    ASSERT_EQ(f.Init(), 1);
    EXPECT_EQ(f.frame->GetBitsPerPixel(), 32);
    f.frame->GetOrderingTable().InsertG3(1, FlatG3(0, 0, 200, 0, 0, 200, frametest::kBlue));
    f.Present();
    // The blit still takes place, but the 16-bit frame buffer is not copied into a 32-bit back
    // buffer, so the screen stays black.
    EXPECT_EQ(f.display.BlitCount(), 1);
    const platform::DisplaySurface& primary = *f.display.Primary();
    const uint8_t* bits = primary.Bits();
    EXPECT_TRUE(
        std::all_of(bits, bits + primary.Pitch() * primary.Height(), [](uint8_t b) { return b == 0; }));
}

// The overlay as it should look over a black frame: the six lines, 16 pixels apart.
std::vector<uint8_t> OverlayImage(const std::vector<std::string>& lines) {
    auto surface = platform::DisplaySurface::Create(640, 480, platform::kRgb565);
    {
        // The inner block ends the text writer's life before the surface's bits are read.
        platform::SurfaceText text(*surface);
        for (size_t i = 0; i < lines.size(); ++i) {
            text.Write(0, static_cast<int32_t>(16 * i), lines[i]);
        }
    }
    return std::vector<uint8_t>(surface->Bits(), surface->Bits() + surface->Pitch() * surface->Height());
}

TEST(PresentStatistics, TheOverlayShowsTheMeasuredRateAndTheFrameFigures) {
    FrameFixture f;
    ASSERT_EQ(f.Init(1), 1);
    // Nine frames are too few for a rate, which stays 0. The tenth completes the measurement: 10
    // frames in 400 ms are 25 per second.
    for (int frame = 1; frame < 10; ++frame) {
        f.counter.AdvanceMs(40);
        f.Present();
    }
    EXPECT_EQ(f.frame->GetFrameRate(), 0.0);
    f.counter.AdvanceMs(40);
    // 1500 quads of 60 bytes are 90000 bytes, shown as 87 k after division by 1024. This has to
    // precede the tenth Present, whose overlay is the one compared.
    ASSERT_NE(f.frame->AllocRenderHeap(1500), nullptr);
    f.Present();
    EXPECT_EQ(f.frame->GetFrameRate(), 25.0);
    EXPECT_EQ(f.frame->GetHeapUsage(), 0);

    const platform::DisplaySurface& primary = *f.display.Primary();
    const std::vector<uint8_t> shown(primary.Bits(), primary.Bits() + primary.Pitch() * primary.Height());
    EXPECT_EQ(shown, OverlayImage({"FPS = 25.00", "Texture changes = 0",
                                   "Render Heap Usage : Current = 87 k, Allocated = 256 k, Peak = 87 k",
                                   "Triangles per frame : 0", "Vertices per frame : 0",
                                   "Pixels per frame : 0.000000"}));
}

TEST(PresentStatistics, AnOverlayThatCannotBeWrittenKeepsTheHeapUsage) {
    FrameFixture f;
    ASSERT_EQ(f.Init(1), 1);
    f.frame->AllocRenderHeap(10);
    platform::SurfaceLock lock;
    // While the test holds this lock the overlay cannot be written. The usage of 10 * 60 bytes is
    // reset only once it has been shown, so it survives until the Present after Unlock.
    ASSERT_TRUE(f.frame->GetBackBuffer()->Lock(lock));
    f.Present();
    EXPECT_EQ(f.frame->GetHeapUsage(), 600);
    f.frame->GetBackBuffer()->Unlock();
    f.Present();
    EXPECT_EQ(f.frame->GetHeapUsage(), 0);
}

} // namespace
