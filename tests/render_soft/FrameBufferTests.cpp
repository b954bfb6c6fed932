/*
 * Checks the software renderer's 16-bit frame buffer and its copy to a locked display surface.
 * Tests fill the buffer with a pattern or a drawn triangle, copy it to a surface whose storage
 * starts as sentinels, and compare each stored pixel with a conversion worked out here. Sentinels
 * that survive show where the copy did not write. Parameterised suites repeat this over frame
 * sizes, pixel formats and span paths; the last tests pin single pixel values and the surfaces
 * that are refused.
 */
#include "RasterFixture.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace rastertest;

namespace {

enum class Format { Rgb555, Rgb565 };

// Has bit 15 set and is neither black nor white, so untouched pixels stand apart from cleared or
// drawn ones.
constexpr uint16_t kSentinel = 0xA5A5;

// A surface over storage of exactly pitch x height pixels, every pixel a sentinel at first.
struct TestSurface {
    // The pitch is given in pixels here but stored in bytes. The lock points into the storage, so
    // pass the surface by reference: a copy's lock would still point at the original's pixels.
    TestSurface(int width, int height, int pitchPixels, uint32_t red, uint32_t green, uint32_t blue)
        : storage(static_cast<size_t>(pitchPixels) * height, kSentinel) {
        lock = {storage.data(), pitchPixels * 2, width, height, red, green, blue};
    }
    TestSurface(int width, int height, int pitchPixels, Format format)
        : TestSurface(width, height, pitchPixels, format == Format::Rgb555 ? 0x7C00 : 0xF800,
                      format == Format::Rgb555 ? 0x03E0 : 0x07E0, 0x001F) {}

    // Rows are stepped by pitch, not width, so x may also reach the padding right of the visible
    // pixels.
    uint16_t At(int x, int y) const { return storage[static_cast<size_t>(y) * (lock.pitch / 2) + x]; }

    std::vector<uint16_t> storage;
    LockedSurface lock;
};

// For 565, red and green move up one bit, bit 15 is dropped and the lowest green bit stays 0:
// 0x7FFF becomes 0xFFDF.
uint16_t Convert(uint16_t pixel, Format format) {
    return format == Format::Rgb555 ? pixel
                                    : static_cast<uint16_t>(((pixel & 0x7FE0) << 1) | (pixel & 0x001F));
}

// A pattern in which neighbouring pixels and rows differ and bit 15 is often set.
void FillPattern(CSoftRenderer& renderer) {
    // Modulo 65536 a step in x adds 9967 and a step in y adds 39193, so a copy that is off by one
    // pixel or row shows.
    for (int y = 0; y < renderer.Height(); ++y) {
        for (int x = 0; x < renderer.Width(); ++x) {
            renderer.Pixels()[y * renderer.Width() + x] =
                static_cast<uint16_t>(x * 7919 + y * 104729 + (x << 11));
        }
    }
}

// Every written destination pixel is the converted source pixel it scales from; the rest keep the sentinel.
void ExpectCopied(const CSoftRenderer& renderer, const TestSurface& surface, Format format, int columns,
                  int lines) {
    // A 320 x 240 frame is doubled, so display column 9 comes from source column 4.
    const int shiftX = renderer.Width() == 320 ? 1 : 0;
    const int shiftY = renderer.Height() == 240 ? 1 : 0;
    int wrong = 0;
    for (int y = 0; y < surface.lock.height; ++y) {
        // Runs over the whole pitch, so writes into the padding are found too. The bounds test
        // comes first and keeps the source from being read outside the frame.
        for (int x = 0; x < surface.lock.pitch / 2; ++x) {
            const uint16_t expected = x < columns && y < lines
                                          ? Convert(PixelAt(renderer, x >> shiftX, y >> shiftY), format)
                                          : kSentinel;
            // Only the first five mismatches are printed, while the count goes on to the end.
            if (surface.At(x, y) != expected && ++wrong <= 5) {
                ADD_FAILURE() << "destination (" << x << ", " << y << "): " << std::hex << surface.At(x, y)
                              << " instead of " << expected;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

class FrameBufferSizes : public ::testing::TestWithParam<SoftFrameSize> {};

TEST_P(FrameBufferSizes, StartsBlackAndClearSetsEveryPixel) {
    CSoftRenderer renderer(GetParam());
    EXPECT_EQ(renderer.Width(), FrameWidth(GetParam()));
    EXPECT_EQ(renderer.Height(), FrameHeight(GetParam()));
    EXPECT_EQ(renderer.PixelCount(), renderer.Width() * renderer.Height());
    EXPECT_EQ(CountDrawn(renderer), 0);
    renderer.Clear(0x1234);
    for (int i = 0; i < renderer.PixelCount(); ++i) {
        ASSERT_EQ(renderer.Pixels()[i], 0x1234) << "pixel " << i;
    }
}

TEST_P(FrameBufferSizes, SurfaceLargerThanTheDisplayGetsOnlyItsTopLeft) {
    CSoftRenderer renderer(GetParam());
    FillPattern(renderer);
    // Leaves 60 visible columns, 20 padding columns and 20 rows beyond the 640 x 480 image, all of
    // which must keep the sentinel.
    TestSurface surface(700, 500, 720, Format::Rgb555);
    renderer.CopyToSurface(surface.lock);
    ExpectCopied(renderer, surface, Format::Rgb555, 640, 480);
}

// The scene lands on the display doubled as the build needs: the triangle's last pixel of row 0 is column 9.
TEST_P(FrameBufferSizes, DrawnSceneReachesTheDisplay) {
    CSoftRenderer renderer(GetParam());
    renderer.DrawG3(Vg(0, 0, kWhite), Vg(10, 0, kWhite), Vg(0, 10, kWhite), BlendMode::Opaque, 0);
    TestSurface surface(640, 480, 640, Format::Rgb565);
    renderer.CopyToSurface(surface.lock);
    const int sx = renderer.Width() == 320 ? 2 : 1;
    const int sy = renderer.Height() == 240 ? 2 : 1;
    // Looks at the far corner of the doubled pixel: column 9 covers display columns 18 and 19, and
    // column 20 must be black. White 0x7FFF reads as 0xFFDF in 565.
    EXPECT_EQ(surface.At(9 * sx + sx - 1, sy - 1), 0xFFDF);
    EXPECT_EQ(surface.At(10 * sx, 0), 0);
    EXPECT_EQ(surface.At(0, 9 * sy + sy - 1), 0xFFDF);
    EXPECT_EQ(surface.At(0, 10 * sy), 0);
    ExpectCopied(renderer, surface, Format::Rgb565, 640, 480);
}

// GoogleTest needs unique names of letters, digits and underscores, which the generator builds
// from the size.
INSTANTIATE_TEST_SUITE_P(Sizes, FrameBufferSizes, ::testing::ValuesIn(kAllSizes),
                         [](const auto& info) { return "Size" + SizeName(info.param); });

using CopyParam = std::tuple<SoftFrameSize, Format, SpanPath>;

// Each instance is one combination of frame size, destination format and span path.
class FrameBufferCopy : public ::testing::TestWithParam<CopyParam> {};

TEST_P(FrameBufferCopy, ScalesEveryPixelToTheDisplay) {
    const auto [size, format, path] = GetParam();
    CSoftRenderer renderer(size, path);
    FillPattern(renderer);
    TestSurface surface(640, 480, 640, format);
    renderer.CopyToSurface(surface.lock);
    ExpectCopied(renderer, surface, format, 640, 480);
}

// A smaller surface (a windowed back buffer) is written only inside its own bounds; the storage is exactly
// its size, so a write past it is caught.
TEST_P(FrameBufferCopy, SmallerSurfaceIsWrittenOnlyInside) {
    const auto [size, format, path] = GetParam();
    CSoftRenderer renderer(size, path);
    FillPattern(renderer);
    // Odd widths end in the middle of a doubled pixel. Where the pitch exceeds the width, as in 17
    // x 3 with pitch 40, the padding must stay untouched; where it is smaller, as in 500 with
    // pitch 200, only 200 columns fit in a row.
    const struct {
        int width, height, pitchPixels;
    } cases[] = {{1, 1, 1}, {301, 199, 301}, {639, 479, 639}, {17, 3, 40}, {640, 2, 641}, {500, 480, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " pitch " << c.pitchPixels);
        TestSurface surface(c.width, c.height, c.pitchPixels, format);
        renderer.CopyToSurface(surface.lock);
        ExpectCopied(renderer, surface, format, std::min(c.width, c.pitchPixels), c.height);
    }
}

INSTANTIATE_TEST_SUITE_P(All, FrameBufferCopy,
                         ::testing::Combine(::testing::ValuesIn(kAllSizes),
                                            ::testing::Values(Format::Rgb555, Format::Rgb565),
                                            ::testing::ValuesIn(ExistingSpanPaths())),
                         [](const auto& info) {
                             // All three parameters go into the name, otherwise combinations would
                             // share one.
                             return "Size" + SizeName(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) == Format::Rgb555 ? "To555" : "To565") +
                                    SpanPathName(std::get<2>(info.param));
                         });

TEST(FrameBufferCopyFormat, Rgb565MovesRedAndGreenUpAndDropsBit15) {
    const struct {
        uint16_t source, expected;
    } cases[] = {{0x7FFF, 0xFFDF}, {0x7C00, 0xF800}, {0x03E0, 0x07C0}, {0x001F, 0x001F}, {0x8000, 0x0000}};
    CSoftRenderer renderer(SoftFrameSize::Size640x480);
    // At 640 x 480 the copy is one to one, so source pixel i lands at (i, 0).
    for (size_t i = 0; i < std::size(cases); ++i) {
        renderer.Pixels()[i] = cases[i].source;
    }
    TestSurface surface(640, 480, 640, Format::Rgb565);
    renderer.CopyToSurface(surface.lock);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(surface.At(static_cast<int>(i), 0), cases[i].expected) << std::hex << cases[i].source;
    }
}

// 555 pixels are copied bit for bit, including the bit that carries no colour.
TEST(FrameBufferCopyFormat, Rgb555KeepsBit15) {
    CSoftRenderer renderer(SoftFrameSize::Size640x480);
    renderer.Pixels()[0] = 0x8001;
    TestSurface surface(640, 480, 640, Format::Rgb555);
    renderer.CopyToSurface(surface.lock);
    EXPECT_EQ(surface.At(0, 0), 0x8001);
}

TEST(FrameBufferCopyFormat, SurfacesThatCannotTakeTheFrameGetNothing) {
    CSoftRenderer renderer(SoftFrameSize::Size640x480);
    renderer.Clear(0x7FFF);
    // Each case spoils one property of an otherwise usable surface. The odd pitch of 1279 bytes
    // has room for its 639 pixels (1278 bytes) and is still refused.
    const struct {
        const char* what;
        uint32_t red, green, blue;
        int pitchBytes, width, height;
        bool nullBits;
    } cases[] = {
        {"32-bit masks", 0xFF0000, 0x00FF00, 0x0000FF, 1280, 640, 480, false},
        {"no masks", 0, 0, 0, 1280, 640, 480, false},
        {"444 masks", 0x0F00, 0x00F0, 0x000F, 1280, 640, 480, false},
        {"null pixels", 0x7C00, 0x03E0, 0x001F, 1280, 640, 480, true},
        {"zero pitch", 0x7C00, 0x03E0, 0x001F, 0, 640, 480, false},
        {"negative pitch", 0x7C00, 0x03E0, 0x001F, -1280, 640, 480, false},
        {"odd pitch", 0x7C00, 0x03E0, 0x001F, 1279, 639, 480, false},
        {"zero width", 0x7C00, 0x03E0, 0x001F, 1280, 0, 480, false},
        {"negative height", 0x7C00, 0x03E0, 0x001F, 1280, 640, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Full-size storage in every case, so a wrongly accepted copy leaves visible traces; the
        // frame's 0x7FFF differs from the sentinel.
        std::vector<uint16_t> storage(640 * 480, kSentinel);
        const LockedSurface lock{
            c.nullBits ? nullptr : storage.data(), c.pitchBytes, c.width, c.height, c.red, c.green, c.blue};
        renderer.CopyToSurface(lock);
        EXPECT_EQ(std::count(storage.begin(), storage.end(), kSentinel), 640 * 480);
    }
}

} // namespace
