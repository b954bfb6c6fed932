/*
 * Turns packets of one sound track into stereo float samples at the mixer's rate and writes them
 * to the movie's sound. Decode drives the work: it drains the decoder after each packet, has
 * Configure match the resampler to the frame, and lets Send convert and write. The resampler is
 * built when the first frame arrives, since its shape is taken from decoded frames.
 */
#include "platform/movie/MovieAudio.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>

namespace platform {
namespace {

// The longest piece of sound one decoded frame may turn into, in seconds.
constexpr int kLongestFrameSeconds = 10;

} // namespace

std::unique_ptr<MovieAudio> MovieAudio::Open(const AVStream& stream, Mixer& mixer) {
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec) {
        return nullptr;
    }
    AVCodecContext* decoder = avcodec_alloc_context3(codec);
    AVFrame* frame = av_frame_alloc();
    // Both free functions accept null, so this one branch cleans up whichever step failed.
    if (!decoder || !frame || avcodec_parameters_to_context(decoder, stream.codecpar) < 0 ||
        avcodec_open2(decoder, codec, nullptr) < 0) {
        av_frame_free(&frame);
        avcodec_free_context(&decoder);
        return nullptr;
    }
    return std::unique_ptr<MovieAudio>(new MovieAudio(decoder, frame, mixer));
}

MovieAudio::MovieAudio(AVCodecContext* decoder, AVFrame* frame, Mixer& mixer)
    : decoder_(decoder), frame_(frame), sound_(mixer) {}

MovieAudio::~MovieAudio() {
    swr_free(&resampler_);
    av_frame_free(&frame_);
    avcodec_free_context(&decoder_);
}

void MovieAudio::Decode(const AVPacket* packet) {
    // Only a refused real packet stops here; at the end of the file the decoder and resampler are
    // still emptied.
    if (avcodec_send_packet(decoder_, packet) < 0 && packet) {
        return;
    }
    while (avcodec_receive_frame(decoder_, frame_) == 0) {
        if (Configure(*frame_)) {
            Send(frame_);
        }
        av_frame_unref(frame_);
    }
    // The resampler keeps a few samples back between calls; a null input brings them out. It is
    // null if no frame could be configured.
    if (!packet && resampler_) {
        Send(nullptr);
    }
}

bool MovieAudio::Configure(const AVFrame& input) {
    const int channels = input.ch_layout.nb_channels;
    // A mask exists only for native channel order; otherwise zero selects the default layout for
    // the channel count.
    const std::uint64_t mask = input.ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? input.ch_layout.u.mask : 0;
    if (resampler_ && inputRate_ == input.sample_rate && inputFormat_ == input.format &&
        inputChannels_ == channels && inputMask_ == mask) {
        return true;
    }
    // The shape is stored before it is tested. If setup fails the resampler stays null, so the
    // next frame tries again instead of passing the check above.
    swr_free(&resampler_);
    inputRate_ = input.sample_rate;
    inputFormat_ = input.format;
    inputChannels_ = channels;
    inputMask_ = mask;
    if (channels <= 0 || input.sample_rate <= 0) {
        return false;
    }
    AVChannelLayout layout{};
    if (mask != 0) {
        av_channel_layout_from_mask(&layout, mask);
    } else {
        av_channel_layout_default(&layout, channels);
    }
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    const bool ready =
        swr_alloc_set_opts2(&resampler_, &stereo, AV_SAMPLE_FMT_FLT, static_cast<int>(sound_.Rate()), &layout,
                            static_cast<AVSampleFormat>(input.format), input.sample_rate, 0, nullptr) >= 0 &&
        swr_init(resampler_) >= 0;
    av_channel_layout_uninit(&layout);
    if (!ready) {
        swr_free(&resampler_);
    }
    return ready;
}

void MovieAudio::Send(const AVFrame* input) {
    const int inputFrames = input ? input->nb_samples : 0;
    const int room = swr_get_out_samples(resampler_, inputFrames);
    // The room is an upper estimate in sample frames. At a mixer rate of 48000, more than 480000
    // is refused before memory is taken for it.
    if (room <= 0 || room > std::int64_t{sound_.Rate()} * kLongestFrameSeconds) {
        return;
    }
    // Two floats, left and right, for each sample frame.
    converted_.resize(2 * static_cast<std::size_t>(room));
    auto* target = reinterpret_cast<std::uint8_t*>(converted_.data());
    const int got =
        swr_convert(resampler_, &target, room,
                    input ? const_cast<const std::uint8_t**>(input->extended_data) : nullptr, inputFrames);
    if (got > 0) {
        sound_.Write(converted_.data(), static_cast<std::size_t>(got));
    }
}

} // namespace platform
