#pragma once

#include "platform/audio/Mixer.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Decodes the audio of a file (any format FFmpeg reads) into the music stream: stereo floats at the
// mixer's rate. Bad packets are skipped; a file that yields no audio ends quietly.
class TrackDecoder final : public MusicSource {
public:
    // Null with the reason when the file cannot be opened or has no audio it can decode. onEnded runs on the
    // audio thread once the last frame has been read, unless the file gave no audio at all.
    static std::unique_ptr<TrackDecoder> Open(const std::filesystem::path& path, std::uint32_t outputRate,
                                              std::function<void()> onEnded, std::string& error);
    ~TrackDecoder() override;
    TrackDecoder(const TrackDecoder&) = delete;
    TrackDecoder& operator=(const TrackDecoder&) = delete;

    // Decodes no more than a fixed number of steps per call; frames still missing then are silence.
    std::size_t Read(float* out, std::size_t frames) override;

private:
    struct Codec;
    TrackDecoder(std::unique_ptr<Codec> codec, std::function<void()> onEnded);
    // One decoding step: a frame out of the decoder or a packet into it. False once the file is done.
    bool DecodeStep();

    std::unique_ptr<Codec> codec_;
    std::function<void()> onEnded_;
    std::vector<float> pending_;
    std::size_t pendingAt_ = 0;
    std::uint64_t produced_ = 0;
    bool finished_ = false;
};

} // namespace platform
