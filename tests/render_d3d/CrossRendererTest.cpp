// The software and the hardware frame draw the same primitives through the render-frame contract, and the
// same sprites and glyphs through the sprite and glyph visuals; their pictures agree region by region (mean
// colour and coverage) within a tolerance. Differences the frames have by design:
// - images of the 2D pass: the hardware frame shows a channel c of a sprite's or glyph's console colour at
//   c / 128 of the texel (at most full), above 128 by a second additive pass; the software frame multiplies
//   the texels by its own colour byte over 256, which for a sprite is the byte of the whole colour word
//   raised by half (a channel's lowest bit spilling into the channel below, a channel past 170 carrying
//   into the one above), for a glyph the channel raised by half, at most 255, and both cut to 5 bits: each
//   image region compares with the software means scaled by the ratio of the two (4/3 for colour 128);
// - the software frame keeps five bits per channel, samples the nearest texel and stretches a quad's
//   texture positions over texels 0 .. size - 1; the hardware frame filters linearly into a 565 target:
//   the tolerance covers it, with textures large enough that one texel more or less hardly shows.
// The depth buffer against the ordering table and the gamma tables on untextured vertex colours do not
// show here: no primitives overlap in depth and the gamma tables are the identity.

#include "graphics/engine/GraphicEngine.h"
#include "graphics/engine/Screen.h"
#include "graphics/sprite/Sprite.h"
#include "graphics/system2d/Font.h"
#include "tests/render_d3d/D3DFixture.h"
#include "tests/render_d3d/RegionSummary.h"
#include "tests/render_soft/FrameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace d3dtest {
namespace {

// The hardware frame's level of a console channel: the diffuse pass and the added overbright pass.
double HardLevel(int32_t c) {
    const int32_t diffuse = static_cast<int32_t>(std::min(c, 128) / 128.0 * 255.0);
    const int32_t excess = static_cast<int32_t>(std::max(c - 128, 0) / 128.0 * 255.0);
    return std::min(diffuse + excess, 255) / 255.0;
}

int32_t Channel(uint32_t colour, int shift) {
    return static_cast<int32_t>((colour >> shift) & 0xFF);
}

SoftScale SpriteScale(uint32_t colour) {
    const uint32_t soft = colour + colour / 2;
    const auto scale = [&](int shift) {
        return HardLevel(Channel(colour, shift)) / ((Channel(soft, shift) & 0xF8) / 256.0);
    };
    return {scale(16), scale(8), scale(0)};
}

SoftScale GlyphScale(int32_t red, int32_t green, int32_t blue) {
    const auto scale = [](int32_t c) { return HardLevel(c) / ((std::min(c + c / 2, 255) & 0xF8) / 256.0); };
    return {scale(red), scale(green), scale(blue)};
}

constexpr uint32_t kBright = 0xFF8040;
constexpr int32_t kGlyphColour[3] = {200, 128, 64};

// The primitives through the contract, the images through the visuals, on a 640 x 480 screen: a virtual
// unit is 0.16 pixels, a sprite frame's texel 1.25 pixels across and 1.875 down.
void DrawScene(RenderFrame& frame) {
    SetRenderFrame(&frame);
    std::vector<uint32_t> gradient(64 * 64);
    for (uint32_t y = 0; y < 64; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            gradient[y * 64 + x] = SourceTexel(x * 4, y * 4, 255 - x * 2, 255);
        }
    }
    std::vector<uint32_t> framed(32 * 32, SourceTexel(0, 0, 0, 0));
    for (uint32_t y = 8; y < 24; ++y) {
        for (uint32_t x = 8; x < 24; ++x) {
            framed[y * 32 + x] = SourceTexel(240, 200, 40, 255);
        }
    }
    const std::vector<uint32_t> glow(4 * 4, SourceTexel(40, 160, 120, 255));
    const std::vector<uint32_t> white(32 * 32, SourceTexel(255, 255, 255, 255));
    // A glyph: white within a clear border one texel wide.
    std::vector<uint32_t> glyph(64 * 64, SourceTexel(0, 0, 0, 0));
    for (uint32_t y = 1; y < 63; ++y) {
        for (uint32_t x = 1; x < 63; ++x) {
            glyph[y * 64 + x] = SourceTexel(255, 255, 255, 255);
        }
    }
    frame.UploadTexture(1, 64, 64, 32, reinterpret_cast<const uint8_t*>(gradient.data()), 1);
    frame.UploadTexture(2, 32, 32, 32, reinterpret_cast<const uint8_t*>(framed.data()), 1);
    frame.UploadTexture(3, 4, 4, 32, reinterpret_cast<const uint8_t*>(glow.data()), 1);
    frame.UploadTexture(4, 32, 32, 32, reinterpret_cast<const uint8_t*>(white.data()), 1);
    frame.UploadTexture(5, 64, 64, 32, reinterpret_cast<const uint8_t*>(glyph.data()), 1);

    frame.SetProjection(30.0f, 1000.0f, 1.5707964f);
    frame.BeginFrame();
    frame.ClearBackground(0, 0, 0);
    const auto quad = [&](float x0, float y0, float x1, float y1, uint16_t texture, uint16_t blend) {
        BillboardQuad* q = frame.AllocRenderHeap(1);
        const float xs[4] = {x0, x1, x0, x1};
        const float ys[4] = {y1, y1, y0, y0};
        for (int i = 0; i < 4; ++i) {
            q->corners[i] = {255, 255, 255, 255, xs[i], ys[i]};
        }
        q->depth = 200.0f;
        q->textureId = texture;
        q->blend = blend;
        frame.SubmitBillboards(q);
    };
    quad(300, 40, 380, 120, 1, 0);  // opaque
    quad(420, 40, 500, 120, 3, 2);  // additive
    quad(300, 200, 380, 280, 2, 0); // opaque with clear texels

    // Frames of their textures' sizes (the hardware frame shows the whole texture, the software frame the
    // frame's texels): 80 x 120, 40 x 60 and 40 x 60 pixels.
    const SpriteFrame frames[3] = {{1, 64, 64}, {2, 32, 32}, {4, 32, 32}};
    CPSXSprite sprite(0, frames);
    sprite.DrawSimple(250, 250, 0, 0x808080, 0, 0);
    sprite.DrawSimple(1000, 250, 1, 0x808080, 0, 0);
    sprite.DrawSimple(250, 1250, 0, 0x404040, 0, 0); // half the console intensity
    sprite.DrawCropped(250, 2125, 0, 0x808080, 0.0f, 0.0f, 0.5f, 1.0f, 0, 0);
    sprite.DrawSimple(1000, 1250, 2, kBright, 0, 0);
    // Two characters of 64 x 64 texels, 80 x 120 pixels each, from (160, 320).
    const FontGlyph character{5, 64, 64};
    int32_t x = 160;
    for (int i = 0; i < 2; ++i) {
        x = character.DrawGlyph(x, 320, kGlyphColour[0], kGlyphColour[1], kGlyphColour[2], 1.0f);
    }
    frame.EndScene();
}

TEST(CrossRenderer, BothFramesDrawTheSamePrimitivesAndImagesAlike) {
    if (!GpuAvailable()) {
        GTEST_SKIP() << "no OpenGL 3.3 context from SDL's offscreen driver";
    }
    // The graphics engine's screen gives the visuals the 640 x 480 screen.
    CGraphicEngine engine{DisplaySetup{}};
    dynamic_cast<CScreen&>(*engine.GetDisplay()).SetMode(640, 480, 0, 0);

    frametest::FrameFixture soft;
    ASSERT_EQ(soft.Init(), 1);
    DrawScene(*soft.frame);
    soft.frame->Present(1);

    std::string error;
    const auto window = platform::OffscreenGpuWindow::Open(640, 480, error);
    ASSERT_TRUE(window) << error;
    platform::HeadlessWindowSystem windows;
    CD3DFrame hard(std::make_unique<platform::GpuDevice>(window->Native()));
    ASSERT_EQ(hard.Init(windows, 640, 480, 16, 0x40000, 0, 0, 0), 1);
    ASSERT_EQ(hard.GetDevice()->BackBufferBits(), 16);
    DrawScene(hard);
    const std::vector<uint32_t> hardPixels = hard.GetDevice()->ReadBackBuffer();

    const auto softPixel = [&](int32_t x, int32_t y) { return Expand565(soft.Screen(x, y)); };
    const auto hardPixel = [&](int32_t x, int32_t y) { return hardPixels[static_cast<size_t>(y) * 640 + x]; };
    constexpr double kChannelTolerance = 12.0;
    constexpr double kCoverageTolerance = 0.05;
    const SoftScale sprite = SpriteScale(0x808080);
    for (const Region& region :
         {Region{"sprite", 40, 40, 120, 160, sprite}, Region{"framed sprite", 160, 40, 200, 100, sprite},
          Region{"dim sprite", 40, 200, 120, 320, SpriteScale(0x404040)},
          Region{"around the sprite", 30, 30, 130, 170, sprite},
          Region{"part of a sprite", 40, 340, 120, 460, sprite},
          Region{"bright sprite", 160, 200, 200, 260, SpriteScale(kBright)},
          Region{"text", 150, 310, 330, 450, GlyphScale(kGlyphColour[0], kGlyphColour[1], kGlyphColour[2])},
          Region{"opaque quad", 300, 40, 380, 120, 1.0}, Region{"additive quad", 420, 40, 500, 120, 1.0},
          Region{"framed quad", 300, 200, 380, 280, 1.0}, Region{"background", 520, 300, 640, 480, 1.0}}) {
        const RegionSummary a = Summarise(region, softPixel);
        const RegionSummary b = Summarise(region, hardPixel);
        // The software frame's five-bit steps grow with the scale beyond that of colour 128.
        const auto tolerance = [&](double scale) { return kChannelTolerance * std::max(1.0, scale * 0.75); };
        EXPECT_NEAR(a.red * region.softScale.red, b.red, tolerance(region.softScale.red)) << region.name;
        EXPECT_NEAR(a.green * region.softScale.green, b.green, tolerance(region.softScale.green))
            << region.name;
        EXPECT_NEAR(a.blue * region.softScale.blue, b.blue, tolerance(region.softScale.blue)) << region.name;
        EXPECT_NEAR(a.coverage, b.coverage, kCoverageTolerance) << region.name;
    }
    // The bright sprite on its white texture, as the hardware frame's form gives it.
    const RegionSummary bright = Summarise(Region{"bright sprite", 160, 200, 200, 260, 1.0}, hardPixel);
    EXPECT_NEAR(bright.red, 255, 4);
    EXPECT_NEAR(bright.green, 255, 4);
    EXPECT_NEAR(bright.blue, 127, 6);
}

} // namespace
} // namespace d3dtest
