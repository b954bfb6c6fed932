/*
 * Lets FFmpeg read and seek in an already open file through callbacks. Open ties an FFmpeg byte
 * context to the MovieInput, and ReadPacket and Seek share the position kept there. The context
 * holds a plain pointer to the object, so the object has to outlive its use.
 */
#include "platform/movie/MovieInput.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace platform {
namespace {

constexpr int kBufferSize = 32768;

} // namespace

std::unique_ptr<MovieInput> MovieInput::Open(std::shared_ptr<const FileHandle> file) {
    if (!file) {
        return nullptr;
    }
    std::unique_ptr<MovieInput> input(new MovieInput(std::move(file)));
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    if (!buffer) {
        return nullptr;
    }
    // The zero makes the context read-only. On success the context takes over the buffer; on
    // failure it still has to be freed here.
    input->context_ = avio_alloc_context(buffer, kBufferSize, 0, input.get(), &MovieInput::ReadPacket,
                                         nullptr, &MovieInput::Seek);
    if (!input->context_) {
        av_free(buffer);
        return nullptr;
    }
    return input;
}

MovieInput::~MovieInput() {
    if (context_) {
        // FFmpeg may have replaced the buffer it was given; free the one it holds now.
        av_freep(&context_->buffer);
        avio_context_free(&context_);
    }
}

int MovieInput::ReadPacket(void* opaque, std::uint8_t* buffer, int size) {
    auto& input = *static_cast<MovieInput*>(opaque);
    if (size <= 0) {
        return 0;
    }
    const std::size_t got = input.file_->ReadAt(input.position_, buffer, static_cast<std::size_t>(size));
    // FFmpeg expects an explicit end code rather than a count of zero.
    if (got == 0) {
        return AVERROR_EOF;
    }
    input.position_ += got;
    return static_cast<int>(got);
}

std::int64_t MovieInput::Seek(void* opaque, std::int64_t offset, int whence) {
    auto& input = *static_cast<MovieInput*>(opaque);
    const auto size = static_cast<std::int64_t>(input.file_->Size());
    std::int64_t base = 0;
    // The force flag is only a hint and is masked off before the origin is compared.
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        // A size query leaves the position alone.
        return size;
    case SEEK_SET:
        break;
    case SEEK_CUR:
        base = static_cast<std::int64_t>(input.position_);
        break;
    case SEEK_END:
        base = size;
        break;
    default:
        return AVERROR(EINVAL);
    }
    // Tested without adding first, so the sum cannot overflow. With size 1000 and position 400, a
    // relative offset may run from -400 to 600; landing exactly on the end is allowed.
    if (offset < -base || offset > size - base) {
        return AVERROR(EINVAL);
    }
    input.position_ = static_cast<std::uint64_t>(base + offset);
    return base + offset;
}

} // namespace platform
