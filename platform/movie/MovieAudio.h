#pragma once

#include "platform/movie/MovieSound.h"

#include <memory>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwrContext;

namespace platform {

// Decodes the chosen sound track of a movie and sends it, as stereo at the mixer's rate, to the mixer.
// Packets that cannot be decoded are dropped.
class MovieAudio {
public:
    // Null when the track has no decoder.
    static std::unique_ptr<MovieAudio> Open(const AVStream& stream, Mixer& mixer);
    ~MovieAudio();
    MovieAudio(const MovieAudio&) = delete;
    MovieAudio& operator=(const MovieAudio&) = delete;

    // Decodes one packet of the track; null at the end of the file gives out what the decoder still holds.
    void Decode(const AVPacket* packet);

private:
    MovieAudio(AVCodecContext* decoder, AVFrame* frame, Mixer& mixer);
    // Sets the resampler up for frames of this frame's shape, unless it already is.
    bool Configure(const AVFrame& input);
    void Send(const AVFrame* input);

    AVCodecContext* decoder_;
    AVFrame* frame_;
    SwrContext* resampler_ = nullptr;
    int inputRate_ = 0;
    int inputFormat_ = -1;
    int inputChannels_ = 0;
    std::uint64_t inputMask_ = 0;
    MovieSound sound_;
    std::vector<float> converted_;
};

} // namespace platform
