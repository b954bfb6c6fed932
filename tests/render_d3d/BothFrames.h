#pragma once

#include "platform/display/HeadlessDisplay.h"
#include "render_d3d/surface/D3DSurfaceBuilder.h"
#include "render_soft/surface/SoftSurfaceBuilder.h"
#include "tests/render_d3d/D3DFixture.h"
#include "tests/render_d3d/RegionSummary.h"
#include "tests/support/HeadlessSoftScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// One scene run twice, on the software frame with software surfaces and on the hardware frame with hardware
// surfaces, full screen at 640 x 480; the pictures compared region by region.
namespace d3dtest {

inline constexpr int32_t kPictureWidth = 640;
inline constexpr int32_t kPictureHeight = 480;

// Builds an engine on the frame makeFrame gives with surfaces from the builder, runs it and gives what
// readPicture reads (0xRRGGBB pixels, row by row) while the engine still runs.
using PictureRun = std::function<std::vector<uint32_t>(
    const std::function<RenderFrameParts()>& makeFrame, ISurfaceBuilder& surfaces,
    const std::function<std::vector<uint32_t>()>& readPicture)>;

inline std::vector<uint32_t> SoftPicture(const PictureRun& run) {
    CSoftSurfaceBuilder surfaces;
    platform::HeadlessDisplay* display = nullptr;
    return run([&] { return MakeHeadlessSoftFrame(SoftFrameSize::Size640x480, display); }, surfaces,
               [&] {
                   std::vector<uint32_t> pixels;
                   for (int32_t y = 0; y < kPictureHeight; ++y) {
                       for (int32_t x = 0; x < kPictureWidth; ++x) {
                           pixels.push_back(Expand565(ScreenPixel(*display, x, y)));
                       }
                   }
                   return pixels;
               });
}

// Empty when the window gives no context.
inline std::vector<uint32_t> HardPicture(const PictureRun& run) {
    std::string error;
    const auto window = platform::OffscreenGpuWindow::Open(kPictureWidth, kPictureHeight, error);
    EXPECT_TRUE(window) << error;
    if (!window) {
        return {};
    }
    CD3DSurfaceBuilder surfaces;
    CD3DFrame* hard = nullptr;
    return run(
        [&] {
            auto frame = std::make_unique<CD3DFrame>(std::make_unique<platform::GpuDevice>(window->Native()));
            hard = frame.get();
            return frame;
        },
        surfaces,
        [&] {
            EXPECT_EQ(hard->GetDevice()->BackBufferBits(), 16);
            EXPECT_GT(hard->GetTriangles(), 0);
            return hard->GetDevice()->ReadBackBuffer();
        });
}

struct ExpectedRegion {
    Region region;
    bool drawn; // else it stays black in both
};

// Each region's mean colour and coverage agree within the tolerances; a drawn region shows in the hardware
// picture, an undrawn one stays black.
inline void ExpectRegionsAlike(const std::vector<uint32_t>& soft, const std::vector<uint32_t>& hard,
                               const std::vector<ExpectedRegion>& regions, double channelTolerance,
                               double coverageTolerance) {
    ASSERT_EQ(soft.size(), size_t{kPictureWidth} * kPictureHeight);
    ASSERT_EQ(hard.size(), size_t{kPictureWidth} * kPictureHeight);
    const auto softPixel = [&](int32_t x, int32_t y) {
        return soft[static_cast<size_t>(y) * kPictureWidth + x];
    };
    const auto hardPixel = [&](int32_t x, int32_t y) {
        return hard[static_cast<size_t>(y) * kPictureWidth + x];
    };
    for (const auto& [region, drawn] : regions) {
        const RegionSummary a = Summarise(region, softPixel);
        const RegionSummary b = Summarise(region, hardPixel);
        EXPECT_NEAR(a.red * region.softScale.red, b.red, channelTolerance) << region.name;
        EXPECT_NEAR(a.green * region.softScale.green, b.green, channelTolerance) << region.name;
        EXPECT_NEAR(a.blue * region.softScale.blue, b.blue, channelTolerance) << region.name;
        EXPECT_NEAR(a.coverage, b.coverage, coverageTolerance) << region.name;
        EXPECT_EQ(b.coverage > 0.0, drawn) << region.name;
    }
}

} // namespace d3dtest
