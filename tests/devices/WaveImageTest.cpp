/*
 * Checks platform::ParseWaveImage on images put together chunk by chunk. Riff wraps the chunks in
 * a RIFF header, PcmFormat appends a format chunk, and Parse passes the finished bytes on. The
 * first tests check the format fields and the place of the data in well-formed images, whatever
 * the order of the chunks. The last one damages one property at a time and expects a refusal with
 * a message.
 */
#include "platform/audio/WaveImage.h"
#include "tools/archive/RecordBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

using archive::RecordBuilder;

// A WAVE image: the RIFF header, then the chunks as given; riffSize null stores the true size.
std::vector<uint8_t> Riff(const RecordBuilder& chunks, std::optional<uint32_t> riffSize = std::nullopt) {
    RecordBuilder image;
    // The RIFF size counts the four bytes of the form type and the chunks, but not the eight bytes
    // before it.
    image.Text("RIFF").U32(riffSize.value_or(static_cast<uint32_t>(4 + chunks.GetSize()))).Text("WAVE");
    image.Raw(chunks.GetBytes());
    return image.GetBytes();
}

RecordBuilder& PcmFormat(RecordBuilder& b, uint16_t channels = 2, uint32_t rate = 22050, uint16_t bits = 16) {
    // Two channels of 16 bits make 4 bytes per frame, so a rate of 22050 gives 88200 bytes per
    // second.
    const auto align = static_cast<uint16_t>(channels * bits / 8);
    return b.Text("fmt ").U32(16).U16(1).U16(channels).U32(rate).U32(rate * align).U16(align).U16(bits);
}

bool Parse(const std::vector<uint8_t>& image, platform::WaveImage& out, std::string& error) {
    return platform::ParseWaveImage(image.data(), image.size(), out, error);
}

TEST(WaveImage, ReadsTheFormatAndFindsTheData) {
    RecordBuilder chunks;
    PcmFormat(chunks).Text("data").U32(8).U32(0x11223344).U32(0x55667788);
    const std::vector<uint8_t> image = Riff(chunks);
    platform::WaveImage wave;
    std::string error;
    ASSERT_TRUE(Parse(image, wave, error)) << error;
    EXPECT_EQ(wave.format.formatTag, 1);
    EXPECT_EQ(wave.format.channels, 2);
    EXPECT_EQ(wave.format.samplesPerSecond, 22050u);
    EXPECT_EQ(wave.format.averageBytesPerSecond, 88200u);
    EXPECT_EQ(wave.format.blockAlign, 4);
    EXPECT_EQ(wave.format.bitsPerSample, 16);
    EXPECT_TRUE(wave.format.extra.empty());
    // 12 bytes of RIFF header, 8 + 16 for the format chunk and 8 for the data chunk's own header
    // make 44.
    EXPECT_EQ(wave.dataOffset, 44u);
    EXPECT_EQ(wave.dataSize, 8u);
}

TEST(WaveImage, DataBeforeTheFormatAndOddChunksWithTheirPadByte) {
    RecordBuilder chunks;
    // The stored size is 3, without the pad byte that keeps the next chunk at an even offset. The
    // chunk thus takes 8 + 4 = 12 bytes, and a parser that ignored the padding would look for the
    // data chunk one byte too early.
    chunks.Text("LIST").U32(3).U8(1).U8(2).U8(3).U8(0);
    chunks.Text("data").U32(2).U16(0x7FFF);
    PcmFormat(chunks, 1, 8000, 16);
    const std::vector<uint8_t> image = Riff(chunks);
    platform::WaveImage wave;
    std::string error;
    ASSERT_TRUE(Parse(image, wave, error)) << error;
    EXPECT_EQ(wave.format.samplesPerSecond, 8000u);
    EXPECT_EQ(wave.dataOffset, 12u + 12u + 8u);
    EXPECT_EQ(wave.dataSize, 2u);
}

TEST(WaveImage, NonPcmFormatKeepsItsExtraBytes) {
    RecordBuilder chunks;
    // The size 22 is the 16 common bytes, a 16-bit count of extra bytes and the 4 extra bytes
    // themselves. Of the two fours in a row the first is the bits per sample and the second the
    // count.
    chunks.Text("fmt ").U32(22).U16(2).U16(1).U32(22050).U32(11025).U16(512).U16(4).U16(4).U32(0xDEADBEEF);
    // A data chunk of size 0 is accepted.
    chunks.Text("data").U32(0);
    platform::WaveImage wave;
    std::string error;
    ASSERT_TRUE(Parse(Riff(chunks), wave, error)) << error;
    EXPECT_EQ(wave.format.formatTag, 2);
    // The count is not part of the extra bytes, which appear in the order they are stored, lowest
    // byte first.
    EXPECT_EQ(wave.format.extra, (std::vector<uint8_t>{0xEF, 0xBE, 0xAD, 0xDE}));
}

TEST(WaveImage, ImagesThatDoNotHoldAWaveAreRefused) {
    // Appends to the caller's builder and returns a reference to it, so each case declares its own
    // builder that lives until Riff has copied the bytes.
    const auto good = [](RecordBuilder& b) -> RecordBuilder& {
        return PcmFormat(b).Text("data").U32(4).U32(0);
    };
    const struct {
        const char* name;
        std::function<std::vector<uint8_t>()> image;
    } cases[] = {
        {"empty", [] { return std::vector<uint8_t>{}; }},
        {"not RIFF",
         [&] {
             RecordBuilder b;
             auto image = Riff(good(b));
             image[0] = 'X';
             return image;
         }},
        {"not WAVE",
         [&] {
             RecordBuilder b;
             auto image = Riff(good(b));
             // Byte 8 is the first letter of the form type, after the four letters of RIFF and the
             // size.
             image[8] = 'A';
             return image;
         }},
        {"RIFF size past the image",
         [&] {
             RecordBuilder b;
             return Riff(good(b), 1000);
         }},
        {"RIFF size below its form type",
         [&] {
             RecordBuilder b;
             // The size has to cover at least the four bytes of the form type.
             return Riff(good(b), 2);
         }},
        {"no format chunk",
         [] {
             RecordBuilder b;
             return Riff(b.Text("data").U32(4).U32(0));
         }},
        {"format shorter than 16 bytes",
         [] {
             RecordBuilder b;
             // These fields add up to 14 bytes; the bits per sample are missing.
             b.Text("fmt ").U32(14).U16(1).U16(1).U32(8000).U32(16000).U16(2);
             return Riff(b.Text("data").U32(0));
         }},
        {"format size past the image",
         [] {
             RecordBuilder b;
             return Riff(b.Text("fmt ").U32(0x7FFFFFFF).U16(1).U16(1).U32(8000));
         }},
        {"data size past the image",
         [] {
             RecordBuilder b;
             // In 32 bits the data offset 44 plus this size wraps to 28, which lies inside the
             // image, so the size has to be compared with the bytes left instead of being added.
             return Riff(PcmFormat(b).Text("data").U32(0xFFFFFFF0).U32(0));
         }},
        {"no data chunk",
         [] {
             RecordBuilder b;
             return Riff(PcmFormat(b));
         }},
        {"non-PCM without its extra count",
         [] {
             RecordBuilder b;
             // A format tag other than 1 needs the count of extra bytes after the first 16, and
             // here the chunk ends before it.
             b.Text("fmt ").U32(16).U16(2).U16(1).U32(8000).U32(4000).U16(256).U16(4);
             return Riff(b.Text("data").U32(0));
         }},
        {"extra bytes past the format chunk",
         [] {
             RecordBuilder b;
             // The count asks for 8 extra bytes, but only 2 of the chunk's 20 are left after it.
             b.Text("fmt ").U32(20).U16(2).U16(1).U32(8000).U32(4000).U16(256).U16(4).U16(8).U16(0);
             return Riff(b.Text("data").U32(0));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> image = c.image();
        platform::WaveImage wave;
        std::string error;
        EXPECT_FALSE(platform::ParseWaveImage(image.data(), image.size(), wave, error));
        // A refusal has to come with a reason, so the text must not stay empty.
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
