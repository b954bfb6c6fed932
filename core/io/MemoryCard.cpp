/*
 * Loads and stores a save image as one file in the current folder. Read and Write each ask
 * SavePath for the path on every call, so a change of the current folder moves the save with it.
 * Both answer 1 for success and 0 for failure.
 */
#include "core/io/MemoryCard.h"

#include "foundation/util/Trace.h"
#include "platform/FileHandle.h"
#include "platform/Files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kSaveName = "save.sav";

// The save file's path: the existing file of that name, else the name in the current folder.
std::optional<fs::path> SavePath() {
    std::error_code error;
    const fs::path folder = fs::current_path(error);
    if (error) {
        return std::nullopt;
    }
    // The fallback gives the first save a path to create while no file exists yet.
    return platform::FindInFolder(folder, kSaveName).value_or(folder / kSaveName);
}

// An existing file that cannot be opened for update is one the user keeps from being written.
bool IsProtected(const fs::path& path) {
    std::error_code error;
    // A missing file would fail the open below too and be taken for a protected one, which would
    // block the first save.
    if (!fs::exists(path, error)) {
        return false;
    }
    // This mode neither creates nor truncates, so the probe leaves the save's content alone.
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (!file) {
        return true;
    }
    std::fclose(file);
    return false;
}

} // namespace

int32_t CMemoryCardPC::Read(uint8_t* destination, uint32_t size, void*) {
    std::fill_n(destination, size, uint8_t{0});
    const std::optional<fs::path> path = SavePath();
    std::string failure = "the current folder is gone";
    std::unique_ptr<platform::FileHandle> file =
        path ? platform::FileHandle::OpenForReading(*path, failure) : nullptr;
    if (!file || file->ReadAt(0, destination, size) < size) {
        TraceFormat("CMemoryCardPC: %s: %s, the card reads as empty\n", kSaveName,
                    file ? "shorter than the image" : failure.c_str());
        // A short read may already have filled part of the buffer, so it is cleared again. A file
        // longer than size is accepted and its first size bytes are used.
        std::fill_n(destination, size, uint8_t{0});
        return 0;
    }
    return 1;
}

int32_t CMemoryCardPC::Write(const uint8_t* source, uint32_t size) {
    const std::optional<fs::path> path = SavePath();
    // On POSIX systems a rename over a file needs no write permission on that file, so the
    // replacement alone would not respect a read-only save.
    if (!path || IsProtected(*path)) {
        TraceFormat("CMemoryCardPC: %s cannot be written, the save is kept as it was\n", kSaveName);
        return 0;
    }
    if (!platform::WriteFileReplacing(*path, source, size)) {
        TraceFormat("CMemoryCardPC: writing %s failed, the previous save is kept\n", kSaveName);
        return 0;
    }
    return 1;
}
