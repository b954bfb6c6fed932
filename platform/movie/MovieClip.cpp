/*
 * Encodes a test-like movie of solid colours and sine tones into a file. WriteMovieClip creates
 * the container and its encoders, opens the file and writes the header, then for each colour
 * writes one picture followed by a matching stretch of each tone. Finally it drains the encoders
 * and writes the trailer. The steps share one Output, whose encoder index is also the stream
 * index: 0 is the picture, and tone n is 1 + n.
 */
#include "platform/movie/MovieClip.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <cmath>
#include <memory>
#include <numbers>

namespace platform {
namespace {

// Owns the FFmpeg objects of the file being written, so WriteMovieClip can return at any step and
// still have them released.
struct Output {
    ~Output() {
        for (AVCodecContext*& encoder : encoders) {
            avcodec_free_context(&encoder);
        }
        av_frame_free(&frame);
        av_packet_free(&packet);
        // The file is closed before the format that points to it is freed; there is none if an
        // earlier step failed.
        if (format && format->pb) {
            avio_closep(&format->pb);
        }
        avformat_free_context(format);
    }

    // Sends a frame (null: the end) and writes every packet the encoder gives back.
    bool Encode(size_t track, const AVFrame* input) {
        AVCodecContext* encoder = encoders[track];
        if (avcodec_send_frame(encoder, input) < 0) {
            return false;
        }
        for (;;) {
            const int result = avcodec_receive_packet(encoder, packet);
            // Both results are normal ends: the encoder wants another frame, or it is fully
            // drained after a null frame.
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) {
                return true;
            }
            if (result < 0) {
                return false;
            }
            packet->stream_index = static_cast<int>(track);
            // The muxer may choose another time base when the header is written. A time of 3 in
            // units of 1/10 second becomes 300 in units of 1/1000.
            av_packet_rescale_ts(packet, encoder->time_base, format->streams[track]->time_base);
            if (av_interleaved_write_frame(format, packet) < 0) {
                return false;
            }
        }
    }

    AVFormatContext* format = nullptr;
    std::vector<AVCodecContext*> encoders;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
};

bool AddTrack(Output& out, AVCodecContext* encoder, const AVCodec* codec) {
    // Such containers keep codec setup data in the header, so the flag has to be set before the
    // encoder is opened.
    if (out.format->oformat->flags & AVFMT_GLOBALHEADER) {
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    AVStream* stream = avformat_new_stream(out.format, nullptr);
    if (!stream || avcodec_open2(encoder, codec, nullptr) < 0 ||
        avcodec_parameters_from_context(stream->codecpar, encoder) < 0) {
        return false;
    }
    stream->time_base = encoder->time_base;
    return true;
}

bool AddVideo(Output& out, const MovieClip& clip) {
    const AVCodec* codec = avcodec_find_encoder_by_name(clip.videoCodec.c_str());
    AVCodecContext* encoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!encoder) {
        return false;
    }
    // Handing the encoder over at once means Output frees it if a later step fails. The position
    // in this list must match the stream that AddTrack creates.
    out.encoders.push_back(encoder);
    encoder->width = clip.width;
    encoder->height = clip.height;
    // One tick lasts one frame, so the index of a picture serves directly as its time.
    encoder->time_base = {1, clip.framesPerSecond};
    encoder->framerate = {clip.framesPerSecond, 1};
    // With two B-frames the encoder emits packets in another order than the pictures came in, and
    // a picture may yield no packet until later ones arrive.
    if (clip.videoCodec == "mpeg4") {
        encoder->pix_fmt = AV_PIX_FMT_YUV420P;
        encoder->max_b_frames = 2;
        encoder->gop_size = 12;
        encoder->bit_rate = 2000000;
    } else {
        encoder->pix_fmt = AV_PIX_FMT_BGR0;
    }
    return AddTrack(out, encoder, codec);
}

bool AddSound(Output& out, const MovieClip& clip) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    AVCodecContext* encoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!encoder) {
        return false;
    }
    out.encoders.push_back(encoder);
    encoder->sample_fmt = AV_SAMPLE_FMT_S16;
    encoder->sample_rate = clip.sampleRate;
    encoder->time_base = {1, clip.sampleRate};
    av_channel_layout_default(&encoder->ch_layout, 2);
    return AddTrack(out, encoder, codec);
}

// BT.601 limited range, as the converters read 4:2:0 pictures.
void FillYuv(AVFrame& frame, uint32_t colour) {
    const double r = colour >> 16 & 0xFF, g = colour >> 8 & 0xFF, b = colour & 0xFF;
    // The weights add up to 219, so white gives 16 + 219 = 235 and black 16. Pure red gives y 81,
    // u 90 and v 240.
    const auto y = static_cast<uint8_t>(std::lround(16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255));
    const auto u = static_cast<uint8_t>(std::lround(128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255));
    const auto v = static_cast<uint8_t>(std::lround(128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255));
    const uint8_t values[3] = {y, u, v};
    for (int plane = 0; plane < 3; ++plane) {
        // Chroma planes have half the rows, rounded up: 25 rows of picture need 13.
        const int rows = plane == 0 ? frame.height : (frame.height + 1) / 2;
        for (int row = 0; row < rows; ++row) {
            // Fills the whole stride, padding included, which is harmless because a plane holds a
            // single value.
            std::fill_n(frame.data[plane] + row * frame.linesize[plane], frame.linesize[plane],
                        values[plane]);
        }
    }
}

void FillRgb(AVFrame& frame, uint32_t colour) {
    for (int row = 0; row < frame.height; ++row) {
        auto* line = frame.data[0] + row * frame.linesize[0];
        for (int x = 0; x < frame.width; ++x) {
            // BGR0 stores blue first, so 0xFF8000 becomes the bytes 00, 80, FF, 00.
            line[4 * x] = colour & 0xFF;
            line[4 * x + 1] = colour >> 8 & 0xFF;
            line[4 * x + 2] = colour >> 16 & 0xFF;
            line[4 * x + 3] = 0;
        }
    }
}

bool WritePicture(Output& out, const MovieClip& clip, size_t index) {
    AVFrame& frame = *out.frame;
    // The encoder may still hold a reference to the previous picture, so each one gets a fresh
    // buffer instead of being overwritten. Unreferencing also resets the fields, which is why they
    // are set again.
    av_frame_unref(&frame);
    frame.format = out.encoders[0]->pix_fmt;
    frame.width = clip.width;
    frame.height = clip.height;
    if (av_frame_get_buffer(&frame, 0) < 0) {
        return false;
    }
    if (frame.format == AV_PIX_FMT_YUV420P) {
        FillYuv(frame, clip.colours[index]);
    } else {
        FillRgb(frame, clip.colours[index]);
    }
    frame.pts = static_cast<int64_t>(index);
    return out.Encode(0, &frame);
}

bool WriteTone(Output& out, const MovieClip& clip, size_t track, size_t index) {
    // Samples that last as long as one picture: 44100 / 10 = 4410.
    const int samples = clip.sampleRate / clip.framesPerSecond;
    AVFrame& frame = *out.frame;
    av_frame_unref(&frame);
    frame.format = AV_SAMPLE_FMT_S16;
    frame.sample_rate = clip.sampleRate;
    frame.nb_samples = samples;
    av_channel_layout_default(&frame.ch_layout, 2);
    if (av_frame_get_buffer(&frame, 0) < 0) {
        return false;
    }
    auto* pcm = reinterpret_cast<int16_t*>(frame.data[0]);
    const double step = 2 * std::numbers::pi * clip.tones[track] / clip.sampleRate;
    for (int i = 0; i < samples; ++i) {
        // Counts from the start of the clip, not of this frame, so the wave runs on without a jump
        // between frames.
        const double t = static_cast<double>(index * samples + i);
        // Both channels get the same sample; the peak of 16383 is half of the 16-bit range.
        pcm[2 * i] = pcm[2 * i + 1] = static_cast<int16_t>(std::lround(16383 * std::sin(step * t)));
    }
    // In units of one sample: with 4410 samples per picture, index 3 starts at 13230.
    frame.pts = static_cast<int64_t>(index) * samples;
    return out.Encode(1 + track, &frame);
}

} // namespace

bool WriteMovieClip(const std::filesystem::path& path, const MovieClip& clip) {
    Output out;
    if (avformat_alloc_output_context2(&out.format, nullptr, clip.container.c_str(), path.c_str()) < 0 ||
        !AddVideo(out, clip)) {
        return false;
    }
    // The streams must all exist before the header is written, and the picture comes first because
    // WritePicture uses encoder 0.
    for (size_t track = 0; track < clip.tones.size(); ++track) {
        if (!AddSound(out, clip)) {
            return false;
        }
    }
    out.frame = av_frame_alloc();
    out.packet = av_packet_alloc();
    if (!out.frame || !out.packet || avio_open(&out.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 ||
        avformat_write_header(out.format, nullptr) < 0) {
        return false;
    }
    for (size_t index = 0; index < clip.colours.size(); ++index) {
        if (!WritePicture(out, clip, index)) {
            return false;
        }
        for (size_t track = 0; track < clip.tones.size(); ++track) {
            if (!WriteTone(out, clip, track, index)) {
                return false;
            }
        }
    }
    // Each encoder is drained before the trailer, or the frames still held inside would be lost.
    for (size_t track = 0; track < out.encoders.size(); ++track) {
        if (!out.Encode(track, nullptr)) {
            return false;
        }
    }
    return av_write_trailer(out.format) == 0;
}

} // namespace platform
