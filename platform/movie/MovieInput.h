#pragma once

#include "platform/FileHandle.h"

#include <cstdint>
#include <memory>

struct AVIOContext;

namespace platform {

// The byte input of a movie: FFmpeg reads the open file through it with positioned reads, so the movie
// is read from the very file its location opened.
class MovieInput {
public:
    // Null when FFmpeg cannot make the context.
    static std::unique_ptr<MovieInput> Open(std::shared_ptr<const FileHandle> file);
    ~MovieInput();
    MovieInput(const MovieInput&) = delete;
    MovieInput& operator=(const MovieInput&) = delete;

    AVIOContext* Context() const { return context_; }

private:
    explicit MovieInput(std::shared_ptr<const FileHandle> file) : file_(std::move(file)) {}
    static int ReadPacket(void* opaque, std::uint8_t* buffer, int size);
    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence);

    std::shared_ptr<const FileHandle> file_;
    std::uint64_t position_ = 0;
    AVIOContext* context_ = nullptr;
};

} // namespace platform
