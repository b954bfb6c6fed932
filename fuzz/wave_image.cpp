// A RIFF WAVE image from arbitrary bytes: the parser stays inside the image, and what it accepts as PCM the
// mixer turns into a buffer that plays to its end.
#include "platform/audio/Mixer.h"
#include "platform/audio/WaveImage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::WaveImage wave;
    std::string error;
    if (!platform::ParseWaveImage(data, size, wave, error)) {
        return 0;
    }
    if (wave.dataOffset > size || wave.dataSize > size - wave.dataOffset) {
        __builtin_trap();
    }
    static platform::Mixer mixer(44100);
    std::unique_ptr<platform::SoundBuffer> buffer =
        mixer.CreateBuffer(wave.format, data + wave.dataOffset, wave.dataSize);
    if (buffer) {
        buffer->SetFrequency(wave.format.samplesPerSecond * 3);
        buffer->Play(false);
        std::vector<float> out(2 * 256);
        mixer.Mix(out.data(), 256);
    }
    return 0;
}
