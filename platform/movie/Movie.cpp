/*
 * Plays a movie through FFmpeg one frame at a time, on a clock kept by the pacer. Open builds the
 * chain of byte input, demuxer, video decoder and optional sound, and returns null when a step the
 * picture needs fails. After that the caller repeats Wait until it returns false, then calls
 * DoFrame, CopyToBuffer and NextFrame. DoFrame pulls packets from the file until the video decoder
 * yields a picture, and packets of the chosen sound track met on the way go to the mixer. The
 * movie is over once the frame number reaches the frame count.
 */
#include "platform/movie/Movie.h"

#include "platform/movie/MovieAudio.h"
#include "platform/movie/MovieInput.h"
#include "platform/movie/MoviePicture.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/mathematics.h>
}

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// The longest single pause of Wait, in milliseconds: the frame time of the slowest rate.
constexpr std::uint32_t kLongestPause = 1000;

std::string Reason(const char* what, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return std::string(what) + ": " + text;
}

// A movie file never makes FFmpeg open another file or address (playlists, references, image sequences).
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

// The stream of the sound track: numbered tracks in the game's own movie files, counted ones elsewhere.
int FindSoundTrack(const AVFormatContext& format, std::uint32_t track) {
    const bool numbered = std::strcmp(format.iformat->name, "bink") == 0;
    std::uint32_t counted = 0;
    for (unsigned i = 0; i < format.nb_streams; ++i) {
        const AVStream& stream = *format.streams[i];
        if (stream.codecpar->codec_type != AVMEDIA_TYPE_AUDIO) {
            continue;
        }
        // The count moves on only in files without numbered tracks. With streams video, sound,
        // sound, track 1 skips stream 1 (count 0) and matches stream 2.
        if (numbered ? static_cast<std::uint32_t>(stream.id) == track : counted++ == track) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Compares by cross-multiplying in 64 bits, so no fraction is lost: 30000/1001 passes because
// 30000 is at least 1001 and at most 240240.
bool PlayableRate(AVRational rate) {
    return rate.num > 0 && rate.den > 0 &&
           std::int64_t{rate.num} >= std::int64_t{rate.den} * Movie::kSlowestRate &&
           std::int64_t{rate.num} <= std::int64_t{rate.den} * Movie::kFastestRate;
}

// BadPacket stands for a video packet the decoder refused; trouble with a sound packet is not
// reported and counts as Packet.
enum class Fed { Packet, BadPacket, NothingLeft };

} // namespace

// Owns the FFmpeg objects of one movie. The destructor body runs before the members are destroyed,
// so the format is closed while its input still exists. The free functions accept null, so a Codec
// left half built by a failed Open is released the same way.
struct Movie::Codec {
    ~Codec() {
        audio.reset();
        av_packet_free(&packet);
        av_frame_free(&picture);
        avcodec_free_context(&video);
        avformat_close_input(&format);
    }

    // Declared first: FFmpeg reads through it until the format is closed.
    std::unique_ptr<MovieInput> input;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    int videoStream = -1;
    std::unique_ptr<MovieAudio> audio;
    int audioStream = -1;
    AVFrame* picture = nullptr;
    AVPacket* packet = nullptr;
    MoviePicture converter;
    bool hasPicture = false;
    bool inputDone = false;

    // Reads the next packet into its decoder; at the end of the file the decoders give out what they hold.
    Fed Feed() {
        if (inputDone) {
            return Fed::NothingLeft;
        }
        if (av_read_frame(format, packet) < 0) {
            inputDone = true;
            // A null packet switches the decoder to draining, after which it hands out the frames
            // it held back for reordering.
            avcodec_send_packet(video, nullptr);
            if (audio) {
                audio->Decode(nullptr);
            }
            // Reported as a packet so that DoFrame asks the decoder again and gets the drained
            // frames.
            return Fed::Packet;
        }
        Fed fed = Fed::Packet;
        if (packet->stream_index == videoStream) {
            fed = avcodec_send_packet(video, packet) < 0 ? Fed::BadPacket : Fed::Packet;
        } else if (packet->stream_index == audioStream && audio) {
            audio->Decode(packet);
        }
        av_packet_unref(packet);
        return fed;
    }
};

std::unique_ptr<Movie> Movie::Open(std::shared_ptr<const FileHandle> file, std::uint32_t soundTrack,
                                   Mixer* mixer, MoviePacer& pacer, std::string& error) {
    auto codec = std::make_unique<Codec>();
    codec->input = MovieInput::Open(std::move(file));
    codec->format = avformat_alloc_context();
    if (!codec->input || !codec->format) {
        error = "the file cannot be read";
        return nullptr;
    }
    codec->format->pb = codec->input->Context();
    // Marks the byte context as the caller's, so closing the format leaves it alone and MovieInput
    // frees it.
    codec->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    codec->format->io_open = RefuseNestedOpen;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "none", 0);
    // On failure this frees the format and sets the pointer to null, so the Codec destructor does
    // not free it twice.
    int result = avformat_open_input(&codec->format, nullptr, nullptr, &options);
    av_dict_free(&options);
    if (result < 0) {
        error = Reason("not a movie", result);
        return nullptr;
    }
    if ((result = avformat_find_stream_info(codec->format, nullptr)) < 0) {
        error = Reason("the tracks cannot be read", result);
        return nullptr;
    }
    const AVCodec* decoder = nullptr;
    codec->videoStream = av_find_best_stream(codec->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (codec->videoStream < 0 || !decoder) {
        error = "no video track that can be decoded";
        return nullptr;
    }
    const AVStream& stream = *codec->format->streams[codec->videoStream];
    const AVCodecParameters& parameters = *stream.codecpar;
    if (parameters.width <= 0 || parameters.height <= 0 || parameters.width > kLargestSide ||
        parameters.height > kLargestSide) {
        error = "the picture size is out of range";
        return nullptr;
    }
    codec->video = avcodec_alloc_context3(decoder);
    codec->picture = av_frame_alloc();
    codec->packet = av_packet_alloc();
    if (!codec->video || !codec->picture || !codec->packet) {
        error = "out of memory";
        return nullptr;
    }
    if ((result = avcodec_parameters_to_context(codec->video, &parameters)) < 0) {
        error = Reason("the video decoder cannot be set up", result);
        return nullptr;
    }
    // The size check above covers only what the file's header data says; this limit of 4096 * 4096
    // pixels also holds for sizes the decoder meets later in the stream.
    codec->video->max_pixels = std::int64_t{kLargestSide} * kLargestSide;
    if ((result = avcodec_open2(codec->video, decoder, nullptr)) < 0) {
        error = Reason("the video decoder cannot be opened", result);
        return nullptr;
    }
    if (mixer) {
        codec->audioStream = FindSoundTrack(*codec->format, soundTrack);
        if (codec->audioStream >= 0) {
            codec->audio = MovieAudio::Open(*codec->format->streams[codec->audioStream], *mixer);
        }
        if (!codec->audio) {
            // Forgetting the stream lets the loop below discard its packets when its decoder could
            // not be opened.
            codec->audioStream = -1;
        }
    }
    for (unsigned i = 0; i < codec->format->nb_streams; ++i) {
        if (static_cast<int>(i) != codec->videoStream && static_cast<int>(i) != codec->audioStream) {
            // The demuxer drops packets of unused streams, so Feed is not handed them.
            codec->format->streams[i]->discard = AVDISCARD_ALL;
        }
    }

    // The references stream and parameters stay valid after this move, because they point into the
    // format on the heap, which the movie now owns.
    std::unique_ptr<Movie> movie(new Movie(std::move(codec), pacer));
    movie->width_ = parameters.width;
    movie->height_ = parameters.height;
    // Zero means the file does not state a count; the largest value then stands in until End sets
    // the real one.
    movie->frameCount_ =
        stream.nb_frames > 0
            ? static_cast<std::uint32_t>(std::min<std::int64_t>(stream.nb_frames, UINT32_MAX))
            : UINT32_MAX;
    // The average rate comes first, then the stream's base rate; if neither is playable the 30/1
    // set in the class stays.
    const AVRational rate = PlayableRate(stream.avg_frame_rate) ? stream.avg_frame_rate : stream.r_frame_rate;
    if (PlayableRate(rate)) {
        movie->rateNumerator_ = rate.num;
        movie->rateDenominator_ = rate.den;
    }
    return movie;
}

Movie::Movie(std::unique_ptr<Codec> codec, MoviePacer& pacer) : codec_(std::move(codec)), pacer_(pacer) {}

Movie::~Movie() = default;

bool Movie::Wait() {
    const std::uint64_t now = pacer_.Milliseconds();
    if (!clockStarted_) {
        clockStarted_ = true;
        clockStart_ = now;
    }
    // Computed from the start of the clock rather than from the previous frame, so rounding does
    // not add up. At 30000/1001, frame 30 is due 30 * 1001000 / 30000 = 1001 ms after the start.
    const auto due = clockStart_ + static_cast<std::uint64_t>(
                                       av_rescale(frameNumber_, 1000 * rateDenominator_, rateNumerator_));
    if (now >= due) {
        return false;
    }
    // One pause may end before a frame that is due later than the limit, which is why the caller
    // keeps calling until the result is false.
    pacer_.Pause(static_cast<std::uint32_t>(std::min<std::uint64_t>(due - now, kLongestPause)));
    return true;
}

bool Movie::DoFrame() {
    Codec& c = *codec_;
    // The old picture goes first, so after a failed decode CopyToBuffer returns false instead of
    // showing the previous frame again.
    av_frame_unref(c.picture);
    c.hasPicture = false;
    if (frameNumber_ >= frameCount_) {
        return false;
    }
    // One picture may need several packets: the decoder is asked first and fed only when it wants
    // more input. A refused video packet leaves the loop as a failed frame.
    for (;;) {
        const int result = avcodec_receive_frame(c.video, c.picture);
        if (result == 0) {
            c.hasPicture = true;
            failedInARow_ = 0;
            return true;
        }
        if (result == AVERROR(EAGAIN)) {
            const Fed fed = c.Feed();
            if (fed == Fed::Packet) {
                continue;
            }
            if (fed == Fed::NothingLeft) {
                End();
                return false;
            }
        } else if (result == AVERROR_EOF) {
            End();
            return false;
        }
        // This frame cannot be decoded.
        if (++failedInARow_ >= kFailedFramesToEnd) {
            // Ends a movie whose data stays undecodable; a single decoded picture sets the count
            // back to zero. The frame number is not changed here, so the caller still moves on
            // with NextFrame after a failure.
            End();
        }
        return false;
    }
}

bool Movie::CopyToBuffer(const MovieTarget& target, const MovieRect& rect) {
    return codec_->hasPicture && codec_->converter.Copy(*codec_->picture, target, rect);
}

void Movie::NextFrame() {
    // Stopping at the count keeps the frame number equal to it once the movie is over.
    if (frameNumber_ < frameCount_) {
        ++frameNumber_;
    }
}

} // namespace platform
