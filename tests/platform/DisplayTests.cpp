/*
 * Draws text and blits into in-memory surfaces and checks the outcome by reading raw pixels back.
 * Surfaces come from a factory that returns null for sizes or formats it refuses, and they admit
 * one lock at a time; the text writer holds that lock while it lives. The headless display expects
 * its calls in order: cooperation, then a mode when full screen, then the primary surface.
 */
#include "platform/display/DisplaySurface.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/SurfaceText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using platform::DisplaySurface;
using platform::PixelFormat;

// Copies the pixel from y * pitch + x * bytes per pixel without a bounds check, so x and y must
// lie inside the surface. The upper bytes stay zero, which lets a 16-bit pixel compare equal to a
// value such as 0xFFFF.
uint32_t PixelAt(const DisplaySurface& surface, int32_t x, int32_t y) {
    const int bytes = surface.Format().bitsPerPixel / 8;
    uint32_t pixel = 0;
    std::memcpy(&pixel,
                surface.Bits() + static_cast<size_t>(y) * surface.Pitch() + static_cast<size_t>(x) * bytes,
                static_cast<size_t>(bytes));
    return pixel;
}

int LitPixels(const DisplaySurface& surface) {
    int lit = 0;
    for (int32_t y = 0; y < surface.Height(); ++y) {
        for (int32_t x = 0; x < surface.Width(); ++x) {
            lit += PixelAt(surface, x, y) != 0;
        }
    }
    return lit;
}

TEST(DisplaySurface, UnusableSizesAndDepthsAreRefused) {
    EXPECT_EQ(DisplaySurface::Create(0, 10, platform::kRgb565), nullptr);
    EXPECT_EQ(DisplaySurface::Create(10, DisplaySurface::kLargestSide + 1, platform::kRgb565), nullptr);
    EXPECT_EQ(DisplaySurface::Create(10, 10, PixelFormat{24, 0xFF0000, 0xFF00, 0xFF}), nullptr);
    auto surface = DisplaySurface::Create(3, 2, platform::kXrgb8888);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->Pitch(), 12);
    platform::SurfaceLock lock;
    EXPECT_TRUE(surface->Lock(lock));
    EXPECT_FALSE(surface->Lock(lock));
    surface->Unlock();
    EXPECT_TRUE(surface->Lock(lock));
}

TEST(SurfaceText, GlyphsAreWhiteInTheSurfaceFormat) {
    const struct {
        PixelFormat format;
        uint32_t white;
    } cases[] = {{platform::kRgb555, 0x7FFF}, {platform::kRgb565, 0xFFFF}, {platform::kXrgb8888, 0xFFFFFF}};
    for (const auto& c : cases) {
        auto surface = DisplaySurface::Create(16, 8, c.format);
        {
            platform::SurfaceText text(*surface);
            ASSERT_TRUE(text.IsReady());
            text.Write(0, 0, "1");
        }
        // The writer is gone by now and must have given its lock back.
        EXPECT_FALSE(surface->IsLocked());
        // The middle column of "1" is its stem: all seven rows.
        for (int32_t y = 0; y < 7; ++y) {
            EXPECT_EQ(PixelAt(*surface, 2, y), c.white) << y;
        }
        EXPECT_EQ(PixelAt(*surface, 2, 7), 0u);
        // Seven stem pixels plus three others; a higher count would mean stray drawing.
        EXPECT_EQ(LitPixels(*surface), 10);
    }
}

TEST(SurfaceText, TextIsClippedToTheSurfaceAndUnknownCharactersLeaveACell) {
    auto surface = DisplaySurface::Create(8, 4, platform::kRgb565);
    {
        platform::SurfaceText text(*surface);
        text.Write(-2, -3, "1");
        // The literal is split because \x takes as many hex digits as follow: joined, the last
        // escape would read \x011.
        text.Write(6, 2,
                   "\x01\x01"
                   "1");
    }
    // Of the first "1": stem rows 3..6 and the foot's right end; the second text draws two empty cells and
    // leaves its "1" off the surface.
    EXPECT_EQ(PixelAt(*surface, 0, 0), 0xFFFFu);
    EXPECT_EQ(PixelAt(*surface, 0, 3), 0xFFFFu);
    EXPECT_EQ(LitPixels(*surface), 5);
}

TEST(SurfaceText, ALockedSurfaceGetsNothing) {
    auto surface = DisplaySurface::Create(8, 8, platform::kRgb565);
    platform::SurfaceLock lock;
    ASSERT_TRUE(surface->Lock(lock));
    platform::SurfaceText text(*surface);
    EXPECT_FALSE(text.IsReady());
    text.Write(0, 0, "1");
    EXPECT_EQ(LitPixels(*surface), 0);
}

TEST(HeadlessDisplay, BlitsAreClippedToTheScreenAndNeedTheScreenFormat) {
    platform::HeadlessDisplay display;
    ASSERT_TRUE(display.Connect());
    ASSERT_EQ(display.SetCooperation(false), platform::CooperationResult::Ok);
    ASSERT_TRUE(display.CreatePrimary(false, false));
    platform::DisplaySurface* source = display.CreateOffscreen(4, 4, false);
    ASSERT_NE(source, nullptr);
    std::memset(source->Bits(), 0xFF, static_cast<size_t>(source->Pitch()) * 4);

    // At -2,-2 the 4x4 source keeps a 2x2 corner on screen, and at 638,478 on the 640x480 screen
    // it keeps another: 4 + 4 = 8 pixels.
    display.Blit(*source, {-2, -2, 4, 4});
    display.Blit(*source, {638, 478, 4, 4});
    const DisplaySurface& screen = *display.Primary();
    EXPECT_EQ(LitPixels(screen), 8);
    EXPECT_EQ(PixelAt(screen, 1, 1), 0xFFFFu);
    EXPECT_EQ(PixelAt(screen, 639, 479), 0xFFFFu);

    auto other = DisplaySurface::Create(4, 4, platform::kXrgb8888);
    std::memset(other->Bits(), 0xFF, static_cast<size_t>(other->Pitch()) * 4);
    display.Blit(*other, {100, 100, 4, 4});
    // The count stays at 8: a 32-bit source is not converted for the 16-bit screen.
    EXPECT_EQ(LitPixels(screen), 8);
}

TEST(HeadlessDisplay, FullScreenNeedsItsCooperationBeforeAMode) {
    platform::HeadlessDisplay display;
    EXPECT_FALSE(display.SetMode(640, 480, 16));
    ASSERT_EQ(display.SetCooperation(true), platform::CooperationResult::Ok);
    // Cooperation alone is not enough: without a mode the full-screen primary is refused.
    EXPECT_FALSE(display.CreatePrimary(true, false));
    EXPECT_FALSE(display.SetMode(640, 480, 8));
    ASSERT_TRUE(display.SetMode(640, 480, 32));
    ASSERT_TRUE(display.CreatePrimary(true, false));
    ASSERT_NE(display.FlipChainBackBuffer(), nullptr);
    // The back buffer takes its format from the 32-bit mode set above.
    EXPECT_EQ(display.FlipChainBackBuffer()->Format(), platform::kXrgb8888);
}

} // namespace
