/*
 * Checks how CDirectSoundSample turns volume, pan and frequency into buffer units, and how its
 * voices sound in a platform::Mixer. The playing tests wrap 16-bit samples in an in-memory wave
 * image, build a sample from it, create its buffer in the fixture's mixer and start voices under
 * caller-chosen handles. Pulling frames from the mixer moves time forward and also gives the level
 * to compare. CreateBuffer has to succeed before PlayVoice can start a voice.
 */
#include "devices/sound/DirectSoundSample.h"
#include "tests/devices/SoundFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace sound_test;

constexpr SoundHandle kA = 0xA0, kB = 0xB0;

class SoundSampleTest : public ::testing::Test {
protected:
    std::unique_ptr<CDirectSoundSample> Sample(const std::vector<int16_t>& samples, uint16_t channels = 1) {
        const std::vector<uint8_t> image = archive::WaveImage(channels, kRate, samples);
        // The size passed on is that of the whole image with its headers, not of the sample data
        // alone.
        auto sample =
            std::make_unique<CDirectSoundSample>(7, Copy(image), static_cast<uint32_t>(image.size()));
        // EXPECT lets the helper go on after a failure, so the caller still gets a sample, one
        // whose plays then fail.
        EXPECT_TRUE(sample->CreateBuffer(&mixer));
        return sample;
    }

    // Samples are locals of the test bodies, so they are destroyed before this mixer.
    platform::Mixer mixer{kRate};
};

TEST(SoundSampleUnits, VolumePanAndFrequencyReachTheBufferInItsUnits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Between the limits the values follow -2500 * (1 - volume): 0.25 gives -1875 and -1 gives
    // -5000. Zero is a case of its own at -10000, and -9 would give -22500 or lower and is held at
    // -10000. 0.9999 gives -0.25, which is cut to 0. NaN counts as silence.
    const struct {
        float volume;
        int32_t hundredths;
    } volumes[] = {{0.0f, -10000}, {0.25f, -1875}, {0.5f, -1250},   {1.0f, 0},     {0.9999f, 0},
                   {2.0f, 0},      {-1.0f, -5000}, {-9.0f, -10000}, {nan, -10000}, {infinity, 0}};
    for (const auto& c : volumes) {
        EXPECT_EQ(CDirectSoundSample::ToBufferVolume(c.volume), c.hundredths) << c.volume;
    }
    // The finite values fit (pan - 0.5) * 2 cut toward zero, so 0.9 gives 0.8 and then 0. NaN
    // gives the centre and infinity the upper limit.
    const struct {
        float pan;
        int32_t hundredths;
    } pans[] = {{0.5f, 0}, {0.0f, -1}, {1.0f, 1}, {0.9f, 0}, {nan, 0}, {infinity, 10000}};
    for (const auto& c : pans) {
        EXPECT_EQ(CDirectSoundSample::ToBufferPan(c.pan), c.hundredths) << c.pan;
    }
    // Fractions are dropped. Infinity gives 0 like NaN, while a finite rate that is too high is
    // held at 200000.
    const struct {
        float hertz;
        uint32_t rate;
    } rates[] = {{22050.7f, 22050}, {-5.0f, 0}, {nan, 0}, {infinity, 0}, {1e9f, 200000}};
    for (const auto& c : rates) {
        EXPECT_EQ(CDirectSoundSample::ToBufferFrequency(c.hertz), c.rate) << c.hertz;
    }
}

TEST_F(SoundSampleTest, EightVoicesAtOnceAndAFreedOneIsTakenAgain) {
    std::unique_ptr<CDirectSoundSample> sample = Sample(Constant(0.0625f, 100));
    // The starts lie 10 frames apart, so after the loop voice 1 has played 80 of its 100 frames
    // and voice 8 only 10.
    for (SoundHandle h = 1; h <= 8; ++h) {
        ASSERT_TRUE(sample->PlayVoice(h, 1.0f, kRate, 0.5f, false));
        Pull(mixer, 10);
    }
    // With all eight voices busy the call still returns true, yet handle 9 owns no voice and the
    // level stays at eight voices.
    EXPECT_TRUE(sample->PlayVoice(9, 1.0f, kRate, 0.5f, false));
    EXPECT_FALSE(sample->IsVoicePlaying(9));
    EXPECT_FLOAT_EQ(Pull(mixer, 1)[0], 8 * 0.0625f);
    // The first voice ends 20 frames later; the next play takes its place.
    Pull(mixer, 20);
    // 101 frames have now been pulled: voice 1 ended at 100, while voice 2 started at 10 and runs
    // until 110.
    EXPECT_FALSE(sample->IsVoicePlaying(1));
    EXPECT_TRUE(sample->IsVoicePlaying(2));
    ASSERT_TRUE(sample->PlayVoice(9, 1.0f, kRate, 0.5f, false));
    EXPECT_TRUE(sample->IsVoicePlaying(9));
    EXPECT_FLOAT_EQ(Pull(mixer, 1)[0], 8 * 0.0625f);
}

TEST_F(SoundSampleTest, StoppingRewindsALoopButNotAOneShot) {
    // Frame n of the ramp has the level n / 32768, so one pulled frame tells the play position.
    std::unique_ptr<CDirectSoundSample> sample = Sample(Ramp(100));
    sample->PlayVoice(kA, 1.0f, kRate, 0.5f, false);
    Pull(mixer, 40);
    sample->StopVoice(kA, false);
    EXPECT_FALSE(sample->IsVoicePlaying(kA));
    // Voice 0 goes on from where it stopped.
    sample->PlayVoice(kB, 1.0f, kRate, 0.5f, false);
    EXPECT_FLOAT_EQ(Pull(mixer, 1)[0], 40 / 32768.0f);
    // kB was started as a one-shot, but it is stopped with true, and the next play begins at frame
    // 0.
    sample->StopVoice(kB, true);
    sample->PlayVoice(kA, 1.0f, kRate, 0.5f, true);
    EXPECT_FLOAT_EQ(Pull(mixer, 1)[0], 0.0f);
}

TEST_F(SoundSampleTest, VoiceSettersAndGettersGoByOwner) {
    std::unique_ptr<CDirectSoundSample> sample = Sample(Constant(0.5f, 1000));
    sample->PlayVoice(kA, 1.0f, kRate, 0.5f, false);
    sample->PlayVoice(kB, 0.5f, 22050.0f, 0.25f, false);
    EXPECT_FLOAT_EQ(sample->GetVoiceVolume(kB), 0.5f);
    EXPECT_FLOAT_EQ(sample->GetVoiceFrequency(kB), 22050.0f);
    EXPECT_FLOAT_EQ(sample->GetVoicePan(kB), 0.25f);
    sample->SetVoiceVolume(kA, 0.0f);
    // kA is silent now, so only kB is heard: its volume 0.5 is -1250 in buffer units, and its pan
    // 0.25 is cut to 0 and does not weaken the left side.
    EXPECT_FLOAT_EQ(Pull(mixer, 1)[0], 0.5f * Gain(-1250));
    // A handle that owns no voice reads as volume 0, and setting its volume must leave the others
    // alone.
    EXPECT_EQ(sample->GetVoiceVolume(0xC0), 0.0f);
    sample->SetVoiceVolume(0xC0, 1.0f);
    sample->StopVoice(kAllVoices, false);
    EXPECT_FALSE(sample->IsVoicePlaying(kA));
    EXPECT_FALSE(sample->IsVoicePlaying(kB));
    EXPECT_EQ(Pull(mixer, 1)[0], 0.0f);
}

TEST_F(SoundSampleTest, ASampleWithoutABufferStaysSilent) {
    const std::vector<uint8_t> image = archive::WaveImage(1, kRate, Constant(0.5f, 10));
    CDirectSoundSample noMixer(1, Copy(image), static_cast<uint32_t>(image.size()));
    EXPECT_FALSE(noMixer.CreateBuffer(nullptr));
    EXPECT_FALSE(noMixer.PlayVoice(kA, 1.0f, kRate, 0.5f, false));

    std::vector<uint8_t> cut = image;
    // Four bytes are two mono samples, so the data chunk announces more than the image holds.
    cut.resize(image.size() - 4);
    CDirectSoundSample truncated(2, Copy(cut), static_cast<uint32_t>(cut.size()));
    EXPECT_FALSE(truncated.CreateBuffer(&mixer));
    EXPECT_FALSE(truncated.PlayVoice(kA, 1.0f, kRate, 0.5f, false));
    EXPECT_FALSE(truncated.IsVoicePlaying(kA));
    // Stopping must also work on a sample that never got a buffer.
    truncated.StopVoice(kAllVoices, true);

    CDirectSoundSample none(3, nullptr, 100);
    EXPECT_FALSE(none.CreateBuffer(&mixer));
    EXPECT_EQ(Pull(mixer, 1)[0], 0.0f);
}

} // namespace
