#include "tests/render_soft/FrameFixture.h"
#include "tests/render_soft/RasterFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using frametest::FrameFixture;

// A white opaque texture under a red colour on a quad over display pixels 100..139 across and down:
// each build scales it down to its frame buffer and the copy scales it back up.
TEST(FrameSize, EachBuildShowsTheSameQuadOnTheDisplayInBothFormats) {
    const struct {
        platform::PixelFormat format;
        uint16_t red;
    } formats[] = {{platform::kRgb555, 0x7800}, {platform::kRgb565, 0xF000}};
    for (const SoftFrameSize size : rastertest::kAllSizes) {
        for (const auto& format : formats) {
            platform::HeadlessDisplayConfig config;
            config.sixteenBitModeFormat = format.format;
            FrameFixture f(size, config);
            ASSERT_EQ(f.Init(), 1);
            f.UploadFilled(4, 2, 2, frametest::SourceTexel(255, 255, 255, 255));
            BillboardQuad* quad = f.frame->AllocRenderHeap(1);
            ASSERT_NE(quad, nullptr);
            const float corners[4][2] = {{100, 140}, {100, 100}, {140, 140}, {140, 100}};
            for (int i = 0; i < 4; ++i) {
                quad->corners[i] = {255, 0, 0, 0, corners[i][0], corners[i][1]};
            }
            quad->depth = 10.0f;
            quad->textureId = 4;
            f.frame->SubmitBillboards(quad);
            f.Present();

            const std::string name = rastertest::SizeName(size) + (format.red == 0x7800 ? " 555" : " 565");
            int wrong = 0;
            for (int32_t y = 0; y < 480; ++y) {
                for (int32_t x = 0; x < 640; ++x) {
                    const bool inside = x >= 100 && x < 140 && y >= 100 && y < 140;
                    wrong += f.Screen(x, y) != (inside ? format.red : 0);
                }
            }
            EXPECT_EQ(wrong, 0) << name;
        }
    }
}

} // namespace
