// Mixing throughput: a number of looping voices (mono and stereo, at rates other than the output's, with
// volume and pan) mixed in blocks of the output device's size. Items are voice frames: voices x frames.
#include "platform/audio/Mixer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t kOutputRate = 44100;
constexpr std::size_t kBlockFrames = 1024;

platform::WaveFormat Format(std::uint16_t channels, std::uint32_t rate) {
    platform::WaveFormat format;
    format.formatTag = platform::WaveFormat::kPcmTag;
    format.channels = channels;
    format.samplesPerSecond = rate;
    format.bitsPerSample = 16;
    // The block size must be set before the byte rate, which is computed from it: stereo at 22050
    // gives 4 bytes per frame and 88200 bytes per second.
    format.blockAlign = static_cast<std::uint16_t>(2 * channels);
    format.averageBytesPerSecond = rate * format.blockAlign;
    return format;
}

void MixVoices(benchmark::State& state) {
    const auto voices = static_cast<std::size_t>(state.range(0));
    platform::Mixer mixer(kOutputRate);
    // These 88200 bytes are the source for all the buffers: 22050 stereo frames of 16 bits, or
    // 44100 mono frames.
    std::vector<std::uint8_t> pcm(2 * 2 * 22050);
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        // The cast keeps the low 8 bits, giving a repeatable pattern: 0, 37, 74, and at index 7
        // the product 259 becomes 3.
        pcm[i] = static_cast<std::uint8_t>(i * 37);
    }
    std::vector<std::unique_ptr<platform::SoundBuffer>> buffers;
    for (std::size_t v = 0; v < voices; ++v) {
        const std::uint16_t channels = v % 2 == 0 ? 1 : 2;
        buffers.push_back(
            mixer.CreateBuffer(Format(channels, v % 3 == 0 ? 22050 : 44100), pcm.data(), pcm.size()));
        buffers.back()->SetVolume(-static_cast<std::int32_t>(100 * v));
        // Pan cycles through -800, -400, 0, 400 and 800.
        buffers.back()->SetPan(static_cast<std::int32_t>(v % 5) * 400 - 800);
        // Voices 0, 4, 8 and so on pass 0; the others get a rate of their own, such as 12025 for
        // voice 1.
        buffers.back()->SetFrequency(v % 4 == 0 ? 0 : 11025 + 1000 * static_cast<std::uint32_t>(v));
        buffers.back()->Play(true);
    }
    std::vector<float> out(2 * kBlockFrames);
    for (auto _ : state) {
        mixer.Mix(out.data(), kBlockFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * voices * kBlockFrames));
}

BENCHMARK(MixVoices)->Arg(1)->Arg(8)->Arg(32)->Arg(64);

} // namespace
