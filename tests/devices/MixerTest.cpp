#include "tests/devices/SoundFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace sound_test;

platform::WaveFormat Pcm16(uint16_t channels, uint32_t rate) {
    platform::WaveFormat format;
    format.formatTag = platform::WaveFormat::kPcmTag;
    format.channels = channels;
    format.samplesPerSecond = rate;
    format.bitsPerSample = 16;
    format.blockAlign = static_cast<uint16_t>(2 * channels);
    format.averageBytesPerSecond = rate * format.blockAlign;
    return format;
}

std::vector<uint8_t> Bytes(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes(2 * samples.size());
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

class MixerTest : public ::testing::Test {
protected:
    std::unique_ptr<platform::SoundBuffer> Buffer(const std::vector<int16_t>& samples, uint16_t channels = 1,
                                                  uint32_t rate = kRate) {
        const std::vector<uint8_t> bytes = Bytes(samples);
        return mixer.CreateBuffer(Pcm16(channels, rate), bytes.data(), bytes.size());
    }

    platform::Mixer mixer{kRate};
};

TEST_F(MixerTest, VolumeAndPanAttenuateEachSide) {
    const struct {
        int32_t volume, pan;
        float left, right;
    } cases[] = {
        {0, 0, 1.0f, 1.0f},
        {-1250, 0, Gain(-1250), Gain(-1250)},
        {-10000, 0, 0.0f, 0.0f},
        {0, -10000, 1.0f, 0.0f},
        {0, 10000, 0.0f, 1.0f},
        {-600, 600, Gain(-600) * Gain(-600), Gain(-600)},
        {-600, -300, Gain(-600), Gain(-600) * Gain(-300)},
    };
    std::unique_ptr<platform::SoundBuffer> buffer = Buffer(Constant(0.5f, 64));
    ASSERT_NE(buffer, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "volume " << c.volume << " pan " << c.pan);
        buffer->SetVolume(c.volume);
        buffer->SetPan(c.pan);
        buffer->SetPosition(0);
        buffer->Play(false);
        const std::vector<float> out = Pull(mixer, 4);
        EXPECT_FLOAT_EQ(out[4], 0.5f * c.left);
        EXPECT_FLOAT_EQ(out[5], 0.5f * c.right);
        buffer->Stop();
    }
}

TEST_F(MixerTest, OneShotEndsAtItsLastFrameAndGoesBackToTheStart) {
    std::unique_ptr<platform::SoundBuffer> buffer = Buffer(Ramp(10));
    buffer->Play(false);
    const std::vector<float> out = Pull(mixer, 16);
    for (size_t f = 0; f < 10; ++f) {
        EXPECT_FLOAT_EQ(out[2 * f], f / 32768.0f) << f;
    }
    for (size_t f = 10; f < 16; ++f) {
        EXPECT_EQ(out[2 * f], 0.0f) << f;
    }
    EXPECT_EQ(buffer->GetStatus(), 0u);
    EXPECT_EQ(buffer->GetPosition(), 0u);
}

TEST_F(MixerTest, LoopingStartsAgainFromTheStart) {
    std::unique_ptr<platform::SoundBuffer> buffer = Buffer(Ramp(4));
    buffer->Play(true);
    EXPECT_EQ(buffer->GetStatus(), platform::kBufferPlaying | platform::kBufferLooping);
    const std::vector<float> out = Pull(mixer, 10);
    for (size_t f = 0; f < 10; ++f) {
        EXPECT_FLOAT_EQ(out[2 * f], (f % 4) / 32768.0f) << f;
    }
    EXPECT_NE(buffer->GetStatus() & platform::kBufferPlaying, 0u);
}

TEST_F(MixerTest, StopKeepsThePositionAndPlayGoesOnFromThere) {
    std::unique_ptr<platform::SoundBuffer> buffer = Buffer(Ramp(100));
    buffer->Play(false);
    Pull(mixer, 30);
    buffer->Stop();
    EXPECT_EQ(buffer->GetPosition(), 30u);
    EXPECT_EQ(Pull(mixer, 5)[0], 0.0f);
    buffer->Play(false);
    EXPECT_FLOAT_EQ(Pull(mixer, 1)[0], 30 / 32768.0f);
}

TEST_F(MixerTest, FrequencySetsThePlaybackSpeed) {
    std::unique_ptr<platform::SoundBuffer> buffer = Buffer(Ramp(200), 1, 22050);
    // The format's own rate on a mixer twice as fast: every frame, then halfway to the next.
    buffer->Play(false);
    std::vector<float> out = Pull(mixer, 4);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[2], 0.5f / 32768.0f);
    EXPECT_FLOAT_EQ(out[4], 1.0f / 32768.0f);
    EXPECT_FLOAT_EQ(out[6], 1.5f / 32768.0f);
    // 88200 Hz: every second frame.
    buffer->SetFrequency(88200);
    buffer->SetPosition(0);
    out = Pull(mixer, 4);
    for (size_t f = 0; f < 4; ++f) {
        EXPECT_FLOAT_EQ(out[2 * f], 2.0f * f / 32768.0f) << f;
    }
    EXPECT_EQ(buffer->GetFrequency(), 88200u);
    buffer->SetFrequency(1);
    EXPECT_EQ(buffer->GetFrequency(), platform::kFrequencyMinimum);
    buffer->SetFrequency(1000000);
    EXPECT_EQ(buffer->GetFrequency(), platform::kFrequencyMaximum);
}

TEST_F(MixerTest, DuplicatesShareTheDataWithPositionsOfTheirOwn) {
    std::unique_ptr<platform::SoundBuffer> buffer = Buffer(Ramp(100), 2);
    buffer->SetVolume(-1000);
    buffer->Play(false);
    Pull(mixer, 20);
    buffer->Stop();
    std::unique_ptr<platform::SoundBuffer> copy = buffer->Duplicate();
    EXPECT_EQ(copy->GetPosition(), 0u);
    EXPECT_EQ(copy->GetStatus(), 0u);
    EXPECT_EQ(copy->GetVolume(), -1000);
    EXPECT_EQ(copy->GetFrameCount(), 50u);
    copy->SetVolume(0);
    copy->Play(false);
    const std::vector<float> out = Pull(mixer, 1);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[1], 1 / 32768.0f);
    EXPECT_EQ(buffer->GetPosition(), 20u);
    buffer.reset();
    EXPECT_FLOAT_EQ(Pull(mixer, 1)[0], 2 / 32768.0f);
}

TEST_F(MixerTest, VoicesAddUpAndTheSumIsClamped) {
    std::unique_ptr<platform::SoundBuffer> a = Buffer(Constant(0.25f, 8));
    std::unique_ptr<platform::SoundBuffer> b = Buffer(Constant(0.5f, 8));
    std::unique_ptr<platform::SoundBuffer> c = Buffer(Constant(0.5f, 8));
    a->Play(false);
    b->Play(false);
    EXPECT_FLOAT_EQ(Pull(mixer, 1)[0], 0.75f);
    c->Play(false);
    EXPECT_FLOAT_EQ(Pull(mixer, 1)[0], 1.0f);
}

TEST_F(MixerTest, MutedEffectsPlayOnUnheardButMusicIsHeard) {
    class Steady : public platform::MusicSource {
    public:
        size_t Read(float* out, size_t frames) override {
            std::fill(out, out + 2 * frames, 0.125f);
            return frames;
        }
    };
    std::unique_ptr<platform::SoundBuffer> buffer = Buffer(Ramp(100));
    buffer->Play(false);
    mixer.SetMusic(std::make_unique<Steady>());
    mixer.SetEffectsMuted(true);
    EXPECT_FLOAT_EQ(Pull(mixer, 10)[18], 0.125f);
    EXPECT_EQ(buffer->GetPosition(), 10u);
    mixer.SetEffectsMuted(false);
    EXPECT_FLOAT_EQ(Pull(mixer, 1)[0], 0.125f + 10 / 32768.0f);
}

TEST_F(MixerTest, MusicFollowsTheCdLineAndIsDroppedWhenItEnds) {
    class Short : public platform::MusicSource {
    public:
        size_t Read(float* out, size_t frames) override {
            const size_t n = std::min(frames, left);
            std::fill(out, out + 2 * n, 0.5f);
            left -= n;
            return n;
        }
        size_t left = 6;
    };
    mixer.SetCdLine({platform::kLineMaximum, platform::kLineMaximum / 2});
    mixer.SetMusic(std::make_unique<Short>());
    const std::vector<float> out = Pull(mixer, 4);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_NEAR(out[1], 0.25f, 1e-4);
    EXPECT_TRUE(mixer.HasMusic());
    const std::vector<float> rest = Pull(mixer, 4);
    EXPECT_FLOAT_EQ(rest[2], 0.5f);
    EXPECT_EQ(rest[4], 0.0f);
    EXPECT_FALSE(mixer.HasMusic());
}

TEST_F(MixerTest, StopMusicEndsOnlyTheStreamOfItsNumber) {
    class Steady : public platform::MusicSource {
    public:
        size_t Read(float* out, size_t frames) override {
            std::fill(out, out + 2 * frames, 0.5f);
            return frames;
        }
    };
    const uint64_t first = mixer.SetMusic(std::make_unique<Steady>());
    const uint64_t second = mixer.SetMusic(std::make_unique<Steady>());
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(mixer.SetMusic(nullptr), 0u);
    const uint64_t third = mixer.SetMusic(std::make_unique<Steady>());
    mixer.StopMusic(first);
    mixer.StopMusic(second);
    mixer.StopMusic(0);
    EXPECT_TRUE(mixer.HasMusic());
    mixer.StopMusic(third);
    EXPECT_FALSE(mixer.HasMusic());
}

TEST_F(MixerTest, BuffersOnlyOfPcmItCanPlay) {
    const std::vector<uint8_t> bytes(64, 0x80);
    const auto with = [](std::function<void(platform::WaveFormat&)> change) {
        platform::WaveFormat format = Pcm16(1, kRate);
        change(format);
        return format;
    };
    const struct {
        const char* name;
        platform::WaveFormat format;
        size_t size;
        bool made;
    } cases[] = {
        {"16-bit mono", Pcm16(1, kRate), 64, true},
        {"16-bit stereo", Pcm16(2, kRate), 64, true},
        {"8-bit", with([](auto& f) {
             f.bitsPerSample = 8;
             f.blockAlign = 1;
         }),
         64, true},
        {"ADPCM", with([](auto& f) { f.formatTag = 2; }), 64, false},
        {"24-bit", with([](auto& f) {
             f.bitsPerSample = 24;
             f.blockAlign = 3;
         }),
         64, false},
        {"three channels", with([](auto& f) {
             f.channels = 3;
             f.blockAlign = 6;
         }),
         64, false},
        {"block align that does not match", with([](auto& f) { f.blockAlign = 4; }), 64, false},
        {"no block align", with([](auto& f) { f.blockAlign = 0; }), 64, false},
        {"rate below the minimum", with([](auto& f) { f.samplesPerSecond = 50; }), 64, false},
        {"rate above the maximum", with([](auto& f) { f.samplesPerSecond = 400000; }), 64, false},
        {"no whole frame", Pcm16(2, kRate), 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mixer.CreateBuffer(c.format, bytes.data(), c.size) != nullptr, c.made);
    }
}

TEST_F(MixerTest, EightBitSamplesAreUnsigned) {
    platform::WaveFormat format = Pcm16(1, kRate);
    format.bitsPerSample = 8;
    format.blockAlign = 1;
    const uint8_t bytes[] = {0x80, 0xC0, 0x00};
    std::unique_ptr<platform::SoundBuffer> buffer = mixer.CreateBuffer(format, bytes, sizeof bytes);
    buffer->Play(false);
    const std::vector<float> out = Pull(mixer, 3);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[2], 0.5f);
    EXPECT_FLOAT_EQ(out[4], -1.0f);
}

} // namespace
