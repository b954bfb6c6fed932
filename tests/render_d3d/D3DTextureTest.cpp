/*
 * Checks the path of a texture from source texels to the frame's table. The first tests call the
 * conversion helpers directly, without a frame: fitting the size to the device, choosing a pixel
 * format, placing channels by mask, converting texels through the gamma tables and judging the
 * resulting alpha census. The last two go through UploadTexture and look at what GetTexture and
 * the highest id report afterwards.
 */
#include "render_d3d/texture/D3DTextureConversion.h"
#include "tests/render_d3d/D3DFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace d3dtest {
namespace {

TEST(TextureConversion, SizesFollowTheDevice) {
    struct Case {
        platform::GpuTextureCaps caps;
        int32_t width, height;
        TextureSize size;
    };
    // The first flag rounds up to powers of two, 300 x 200 to 512 x 256, and the maxima then cap
    // the result. The second flag makes the size square by the larger side, 512 x 512. Maxima of 0
    // still limit a side to 256, so 300 shrinks and 200 stays.
    for (const Case& c : {Case{{true, false, 1024, 1024}, 300, 200, {512, 256}},
                          Case{{true, false, 256, 256}, 300, 200, {256, 256}},
                          Case{{true, true, 1024, 1024}, 300, 200, {512, 512}},
                          Case{{false, false, 0, 0}, 300, 200, {256, 200}},
                          Case{{false, false, 4096, 4096}, 300, 200, {300, 200}},
                          Case{{true, false, 4096, 4096}, 1, 1, {1, 1}}}) {
        const TextureSize size = AdjustTextureSize(c.caps, c.width, c.height);
        EXPECT_EQ(size.width, c.size.width) << c.width << "x" << c.height;
        EXPECT_EQ(size.height, c.size.height) << c.width << "x" << c.height;
    }
}

TEST(TextureConversion, TheFormatIsTheFirstOfTheBitCountWithAlphaAsWanted) {
    const auto formats = platform::GpuDevice::TextureFormats();
    struct Case {
        uint32_t bits, alpha;
        bool found;
        platform::GpuTextureFormat format;
    };
    for (const Case& c : {Case{32, 1, true, {32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF}},
                          Case{32, 0, true, {32, 0, 0xFF0000, 0xFF00, 0xFF}},
                          Case{16, 1, true, {16, 0x8000, 0x7C00, 0x03E0, 0x001F}},
                          Case{16, 0, true, {16, 0, 0xF800, 0x07E0, 0x001F}}, Case{24, 1, false, {}},
                          Case{8, 0, false, {}}}) {
        // The request carries both question and answer: found starts at 0 and format empty, and
        // both must still be so when no format has the bit count, as with 24 and 8.
        TextureFormatRequest request{c.bits, c.alpha, 0, {}};
        ChooseTextureFormat(formats, request);
        EXPECT_EQ(request.found == 1, c.found) << c.bits << " " << c.alpha;
        EXPECT_EQ(request.format, c.format) << c.bits << " " << c.alpha;
    }
}

TEST(TextureConversion, ChannelsArePlacedByTheirMasks) {
    struct Case {
        uint32_t mask;
        int32_t shift, loss;
    };
    // The shift is the position of the mask's lowest bit, the loss is 8 minus the number of its
    // bits: 0x07E0 has six bits from bit 5, hence 5 and 2. An empty mask loses all 8 bits.
    for (const Case& c : {Case{0xF800, 11, 3}, Case{0x07E0, 5, 2}, Case{0x8000, 15, 7},
                          Case{0xFF000000, 24, 0}, Case{0, 0, 8}}) {
        const ChannelPlacement placement = PlaceChannel(c.mask);
        EXPECT_EQ(placement.shift, c.shift) << std::hex << c.mask;
        EXPECT_EQ(placement.loss, c.loss) << std::hex << c.mask;
    }
}

TEST(TextureConversion, TexelsConvertThroughTheGammaTablesAndAreCountedByAlpha) {
    GammaTables gamma;
    for (int i = 0; i < 256; ++i) {
        // Red runs backwards, so a source red of 0 comes out as 255; using the wrong table for a
        // channel would change the pixels expected below.
        gamma.red[static_cast<size_t>(i)] = static_cast<uint8_t>(255 - i);
        gamma.green[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        gamma.blue[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    }
    // The alphas sit on both sides of the census limits: up to 54 is clear, 55 to 200 semi, from
    // 201 opaque.
    const uint32_t texels[6] = {SourceTexel(0, 255, 8, 54),   SourceTexel(0, 0, 0, 55),
                                SourceTexel(0, 0, 0, 200),    SourceTexel(0, 0, 0, 201),
                                SourceTexel(255, 16, 255, 0), SourceTexel(0, 0, 0, 255)};
    auto image = platform::GpuImage::Create(6, 1, {16, 0x8000, 0x7C00, 0x03E0, 0x001F});
    const AlphaCensus census = ConvertTexels(reinterpret_cast<const uint8_t*>(texels), gamma, *image);
    EXPECT_EQ(census.clear, 2);
    EXPECT_EQ(census.semi, 2);
    EXPECT_EQ(census.opaque, 2);
    uint16_t pixels[6];
    std::memcpy(pixels, image->Bits(), sizeof pixels);
    // Red 0 maps to 255 and fills its five bits, green 255 fills its own, and blue 8 >> 3 leaves
    // 1. Alpha 54 is below 128, so the single alpha bit stays 0.
    EXPECT_EQ(pixels[0], 0x7C00 | 0x03E0 | 1);
    EXPECT_EQ(pixels[1], 0x7C00);
    EXPECT_EQ(pixels[3], 0x8000 | 0x7C00);
    EXPECT_EQ(pixels[4], 2 << 5 | 0x1F);
}

TEST(TextureConversion, CutOutsAreMostlyClearAndOpaque) {
    struct Case {
        AlphaCensus census;
        bool cutOut;
    };
    // Against the first case, the others have too many semi texels (12 of 100), too few clear ones
    // (15), too few opaque ones (15), or no texels at all, which has to give false although there
    // is no total to take shares of.
    for (const Case& c : {Case{{20, 5, 75}, true}, Case{{20, 12, 68}, false}, Case{{15, 5, 80}, false},
                          Case{{80, 5, 15}, false}, Case{{0, 0, 0}, false}}) {
        EXPECT_EQ(IsCutOut(c.census), c.cutOut) << c.census.clear << " " << c.census.semi;
    }
}

TEST_F(D3DFrameTest, UploadingAnIdAgainReplacesItsTexture) {
    Open();
    UploadFilled(7, 8, 4, SourceTexel(1, 2, 3, 255));
    CD3DTexture* first = frame->GetTexture(7);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetId(), 7u);
    EXPECT_EQ(first->GetSourceWidth(), 8);
    EXPECT_EQ(first->GetWidth(), 8);
    EXPECT_EQ(frame->GetHighestTextureId(), 7);
    // Replaces the texture under id 7, so the pointer in first is not used from here on; the
    // checks fetch it again.
    UploadFilled(7, 3, 5, SourceTexel(1, 2, 3, 255));
    EXPECT_EQ(frame->GetTexture(7)->GetSourceWidth(), 3);
    EXPECT_EQ(frame->GetTexture(7)->GetSourceHeight(), 5);
    UploadFilled(2, 1, 1, SourceTexel(1, 2, 3, 255));
    EXPECT_EQ(frame->GetHighestTextureId(), 7);
    EXPECT_EQ(frame->GetTexture(1023), nullptr);
    // An id that uploads refuse is answered with null, just like the unused 1023.
    EXPECT_EQ(frame->GetTexture(1024), nullptr);
}

TEST_F(D3DFrameTest, BadUploadsAreRefused) {
    const uint32_t texel = SourceTexel(1, 2, 3, 4);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&texel);
    Make();
    frame->UploadTexture(1, 1, 1, 32, bytes, 1); // before Init
    ASSERT_EQ(Init(), 1);
    struct Case {
        uint32_t id, width, height, bits;
        const uint8_t* texels;
    };
    // Each case spoils one argument. The buffer holds a single texel, so the width of 5000 has to
    // be refused before any texels are read.
    for (const Case& c : {Case{1024, 1, 1, 32, bytes}, Case{2, 1, 1, 16, bytes}, Case{3, 1, 1, 32, nullptr},
                          Case{4, 0, 1, 32, bytes}, Case{5, 1, 0, 32, bytes}, Case{6, 5000, 1, 32, bytes}}) {
        frame->UploadTexture(c.id, c.width, c.height, c.bits, c.texels, 1);
        EXPECT_EQ(frame->GetTexture(c.id), nullptr) << c.id;
    }
    // The upload made before Init is dropped, not kept until the device exists.
    EXPECT_EQ(frame->GetTexture(1), nullptr);
    EXPECT_EQ(frame->GetHighestTextureId(), 0);
}

} // namespace
} // namespace d3dtest
