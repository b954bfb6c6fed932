/*
 * Turns an audio file into stereo floats on demand with FFmpeg. Open builds the demuxer, the
 * decoder and their buffers; the resampler waits for the first decoded frame, whose shape it
 * needs. Read copies from pending_ and, when that is empty, runs DecodeStep, which moves a packet
 * into the decoder or a frame out of it, through the resampler, into pending_. Once DecodeStep
 * reports the end, Read hands out what is left and returns a short count.
 */
#include "platform/audio/TrackDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>

namespace platform {
namespace {

// Decoding steps one Read may take before it gives silence for what is missing.
constexpr int kStepsPerRead = 256;
// Longest piece of audio one decoded frame may turn into, in seconds.
constexpr int kLongestFrameSeconds = 10;

std::string Reason(const char* what, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return std::string(what) + ": " + text;
}

} // namespace

// Owns the FFmpeg objects of one file. Their free functions accept null, so Open can return early
// at any point and the destructor releases what was made so far.
struct TrackDecoder::Codec {
    ~Codec() {
        swr_free(&resampler);
        av_channel_layout_uninit(&inputLayout);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
    }

    // Sets the resampler up for frames of this shape, unless it already is.
    bool Configure(const AVFrame& input) {
        // This local layout must be released or handed over. A frame without a channel order gets
        // the default layout for its count, such as stereo for 2; a count of 0 is taken as mono.
        AVChannelLayout layout{};
        if (input.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || input.ch_layout.nb_channels <= 0) {
            av_channel_layout_default(&layout, std::max(input.ch_layout.nb_channels, 1));
        } else if (av_channel_layout_copy(&layout, &input.ch_layout) < 0) {
            return false;
        }
        // Same shape as the last frame: the resampler is kept, with the samples it still holds.
        if (resampler && inputRate == input.sample_rate && inputFormat == input.format &&
            av_channel_layout_compare(&inputLayout, &layout) == 0) {
            av_channel_layout_uninit(&layout);
            return true;
        }
        swr_free(&resampler);
        av_channel_layout_uninit(&inputLayout);
        // Ownership moves to inputLayout, so layout is not released here.
        inputLayout = layout;
        inputRate = input.sample_rate;
        inputFormat = input.format;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        if (input.sample_rate <= 0 ||
            swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_FLT, static_cast<int>(outputRate),
                                &inputLayout, static_cast<AVSampleFormat>(input.format), input.sample_rate, 0,
                                nullptr) < 0 ||
            swr_init(resampler) < 0) {
            // With resampler null the next frame tries the set-up again, even if its shape matches
            // the stored one.
            swr_free(&resampler);
            return false;
        }
        return true;
    }

    AVFormatContext* format = nullptr;
    AVCodecContext* decoder = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwrContext* resampler = nullptr;
    AVChannelLayout inputLayout{};
    int inputRate = 0;
    int inputFormat = -1;
    int stream = -1;
    std::uint32_t outputRate = 0;
    bool inputDone = false;
};

std::unique_ptr<TrackDecoder> TrackDecoder::Open(const std::filesystem::path& path, std::uint32_t outputRate,
                                                 std::function<void()> onEnded, std::string& error) {
    auto codec = std::make_unique<Codec>();
    codec->outputRate = outputRate;
    int result = avformat_open_input(&codec->format, path.c_str(), nullptr, nullptr);
    if (result < 0) {
        error = Reason("cannot open", result);
        return nullptr;
    }
    if ((result = avformat_find_stream_info(codec->format, nullptr)) < 0) {
        error = Reason("cannot read the stream information", result);
        return nullptr;
    }
    const AVCodec* decoder = nullptr;
    codec->stream = av_find_best_stream(codec->format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (codec->stream < 0 || !decoder) {
        error = "no audio stream that can be decoded";
        return nullptr;
    }
    codec->decoder = avcodec_alloc_context3(decoder);
    codec->frame = av_frame_alloc();
    codec->packet = av_packet_alloc();
    if (!codec->decoder || !codec->frame || !codec->packet) {
        error = "out of memory";
        return nullptr;
    }
    if ((result = avcodec_parameters_to_context(codec->decoder,
                                                codec->format->streams[codec->stream]->codecpar)) < 0 ||
        (result = avcodec_open2(codec->decoder, decoder, nullptr)) < 0) {
        error = Reason("cannot open the decoder", result);
        return nullptr;
    }
    return std::unique_ptr<TrackDecoder>(new TrackDecoder(std::move(codec), std::move(onEnded)));
}

TrackDecoder::TrackDecoder(std::unique_ptr<Codec> codec, std::function<void()> onEnded)
    : codec_(std::move(codec)), onEnded_(std::move(onEnded)) {}

TrackDecoder::~TrackDecoder() = default;

std::size_t TrackDecoder::Read(float* out, std::size_t frames) {
    std::size_t written = 0;
    int steps = kStepsPerRead;
    while (written < frames) {
        // Pending samples come before the finished_ test because the last step may return false
        // and still have added the resampler's tail. With 300 frames pending and 1024 asked, 300
        // are copied and the loop decodes for the other 724.
        if (pendingAt_ < pending_.size()) {
            const std::size_t take = std::min(frames - written, (pending_.size() - pendingAt_) / 2);
            std::copy_n(pending_.data() + pendingAt_, 2 * take, out + 2 * written);
            pendingAt_ += 2 * take;
            written += take;
            continue;
        }
        pending_.clear();
        pendingAt_ = 0;
        if (finished_) {
            break;
        }
        // Bounds the work done on the audio thread. After 256 steps the rest becomes silence and
        // the full count is returned, since a short one would mean that the music has ended.
        if (steps-- == 0) {
            std::fill(out + 2 * written, out + 2 * frames, 0.0f);
            return frames;
        }
        finished_ = !DecodeStep();
    }
    // A short count here means finished_ is set and pending_ is empty. A track that ends exactly
    // at frames returns in full, and the next Read gives 0 and calls onEnded_.
    if (written < frames && produced_ > 0 && onEnded_) {
        onEnded_();
    }
    return written;
}

bool TrackDecoder::DecodeStep() {
    Codec& c = *codec_;
    int result = avcodec_receive_frame(c.decoder, c.frame);
    // The decoder needs more input; the frame it makes from this packet is fetched by a later
    // step.
    if (result == AVERROR(EAGAIN)) {
        if (c.inputDone) {
            return false;
        }
        if (av_read_frame(c.format, c.packet) < 0) {
            // A null packet starts draining: later steps get the delayed frames, then AVERROR_EOF.
            avcodec_send_packet(c.decoder, nullptr);
            c.inputDone = true;
            return true;
        }
        if (c.packet->stream_index == c.stream) {
            avcodec_send_packet(c.decoder, c.packet);
        }
        av_packet_unref(c.packet);
        return true;
    }
    const bool atEnd = result == AVERROR_EOF;
    if (result < 0 && !atEnd) {
        return false;
    }
    if (!atEnd && !c.Configure(*c.frame)) {
        av_frame_unref(c.frame);
        return true;
    }
    if (c.resampler) {
        // At the end the resampler gives out what it still holds.
        const int inputFrames = atEnd ? 0 : c.frame->nb_samples;
        // An upper bound that includes samples held in the resampler. pending_ grows by it and
        // then shrinks to the count really converted. A bound above ten seconds, 441000 frames at
        // 44100 Hz, is not converted.
        const int room = swr_get_out_samples(c.resampler, inputFrames);
        if (room > 0 && room <= static_cast<int>(c.outputRate) * kLongestFrameSeconds) {
            const std::size_t old = pending_.size();
            pending_.resize(old + 2 * static_cast<std::size_t>(room));
            auto* target = reinterpret_cast<std::uint8_t*>(pending_.data() + old);
            const int converted = swr_convert(
                c.resampler, &target, room,
                atEnd ? nullptr : const_cast<const std::uint8_t**>(c.frame->extended_data), inputFrames);
            pending_.resize(old + 2 * static_cast<std::size_t>(std::max(converted, 0)));
            // Stays 0 for a file without audio, which keeps Read from calling onEnded_.
            produced_ += static_cast<std::uint64_t>(std::max(converted, 0));
        }
    }
    av_frame_unref(c.frame);
    return !atEnd;
}

} // namespace platform
