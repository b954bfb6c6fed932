#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The format block of a WAVE image ("fmt " chunk).
struct WaveFormat {
    static constexpr std::uint16_t kPcmTag = 1;

    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSecond = 0;
    std::uint32_t averageBytesPerSecond = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    // The extra format bytes of a non-PCM format; empty for PCM.
    std::vector<std::uint8_t> extra;
};

// A parsed RIFF WAVE image: its format and where its "data" chunk lies in the image.
struct WaveImage {
    WaveFormat format;
    std::size_t dataOffset = 0;
    std::size_t dataSize = 0;
};

// Parses an in-memory RIFF WAVE image: the "RIFF" chunk of form "WAVE", its first "fmt " chunk (at least 16
// bytes; a non-PCM format also carries its extra-byte count and those bytes) and its first "data" chunk, in
// either order. Every chunk, the RIFF chunk included, must fit the image. False with the reason otherwise.
bool ParseWaveImage(const std::uint8_t* image, std::size_t size, WaveImage& out, std::string& error);

} // namespace platform
