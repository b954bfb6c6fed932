/*
 * Owns one descriptor from opening to destruction and serves reads at absolute offsets. The size
 * is taken once at opening and does not follow later changes to the file. pread leaves the
 * descriptor's own position alone, so reads do not disturb one another.
 */
#include "platform/FileHandle.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

std::unique_ptr<FileHandle> FileHandle::OpenForReading(const std::filesystem::path& path) {
    std::string failure;
    return OpenForReading(path, failure);
}

std::unique_ptr<FileHandle> FileHandle::OpenForReading(const std::filesystem::path& path,
                                                       std::string& failure) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        failure = std::generic_category().message(errno);
        return nullptr;
    }
    struct stat info {};
    // Checked on the open descriptor and not on the path, so the answer is about the very file
    // that will be read.
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        failure = "not a regular file";
        ::close(descriptor);
        return nullptr;
    }
    return std::unique_ptr<FileHandle>(new FileHandle(descriptor, static_cast<std::uint64_t>(info.st_size)));
}

FileHandle::~FileHandle() {
    ::close(descriptor_);
}

std::size_t FileHandle::ReadAt(std::uint64_t offset, void* destination, std::size_t count) const {
    auto* bytes = static_cast<unsigned char*>(destination);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got =
            ::pread(descriptor_, bytes + done, count - done, static_cast<off_t>(offset + done));
        // An interrupted call is repeated; end of file (0) or another error ends the loop with the
        // bytes read so far.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

} // namespace platform
