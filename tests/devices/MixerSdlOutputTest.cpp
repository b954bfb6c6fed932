#include "platform/audio/SdlAudioOutput.h"
#include "tests/devices/SoundFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace sound_test;

// SDL's dummy driver pulls the mixer on its own thread, in real time.
TEST(MixerSdlOutput, TheAudioThreadPullsTheMixer) {
    testing_support::ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
    std::string error;
    std::unique_ptr<platform::SdlAudioOutput> output = platform::SdlAudioOutput::Open(error);
    ASSERT_NE(output, nullptr) << error;
    platform::Mixer& mixer = output->GetMixer();
    EXPECT_GT(mixer.GetOutputRate(), 0u);
    EXPECT_FALSE(mixer.IsEffectsMuted());

    const std::vector<uint8_t> image = archive::WaveImage(1, kRate, Constant(0.5f, 1000));
    const platform::WaveFormat format = [] {
        platform::WaveFormat f;
        f.formatTag = platform::WaveFormat::kPcmTag;
        f.channels = 1;
        f.samplesPerSecond = kRate;
        f.blockAlign = 2;
        f.bitsPerSample = 16;
        return f;
    }();
    std::unique_ptr<platform::SoundBuffer> buffer = mixer.CreateBuffer(format, image.data() + 44, 2000);
    ASSERT_NE(buffer, nullptr);
    buffer->Play(true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (buffer->GetPosition() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_NE(buffer->GetPosition(), 0u);
    buffer.reset();
    output.reset();
}

} // namespace
