#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// A short movie written with FFmpeg's encoders: one solid colour per frame and, per sound track, a sine
// tone at half amplitude lasting as long as the pictures.
struct MovieClip {
    // FFmpeg muxer name.
    std::string container = "matroska";
    // "ffv1" (lossless RGB) or "mpeg4" (YUV 4:2:0 with B-frames, so the decoder holds frames back).
    std::string videoCodec = "ffv1";
    int32_t width = 32;
    int32_t height = 24;
    int32_t framesPerSecond = 10;
    // 0xRRGGBB of each frame.
    std::vector<uint32_t> colours;
    // Frequency in hertz of each sound track.
    std::vector<double> tones;
    int32_t sampleRate = 44100;
};

// False when FFmpeg refuses any step.
bool WriteMovieClip(const std::filesystem::path& path, const MovieClip& clip);

} // namespace platform
