#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace platform {

// A host file opened for reading. Reads are positioned: each names its own offset.
class FileHandle {
public:
    // Opens a regular file for reading; null when it does not exist, is no regular file or cannot be opened.
    static std::unique_ptr<FileHandle> OpenForReading(const std::filesystem::path& path);
    // The same, saying what happened when it gives null ("No such file or directory", "Permission denied",
    // "not a regular file" ...).
    static std::unique_ptr<FileHandle> OpenForReading(const std::filesystem::path& path,
                                                      std::string& failure);

    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    std::uint64_t Size() const { return size_; }

    // Reads up to count bytes at offset into destination; gives the number of bytes read, short at the end
    // of the file or on an error.
    std::size_t ReadAt(std::uint64_t offset, void* destination, std::size_t count) const;

private:
    FileHandle(int descriptor, std::uint64_t size) : descriptor_(descriptor), size_(size) {}

    int descriptor_;
    std::uint64_t size_;
};

} // namespace platform
