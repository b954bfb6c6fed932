/*
 * Finds, reads and replaces host files. FindInFolder splits a Windows-style name and walks it one
 * component at a time: FindEntry matches the case, canonical resolves links, and IsInside checks
 * the result before the next step. ReadWholeFile collects into a local buffer and sets out only on
 * success. WriteFileReplacing prepares a neighbouring file and renames it into place, so path
 * names either the old content or the complete new one.
 */
#include "platform/Files.h"

#include "platform/AsciiCase.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Splits a Windows relative name into its components; nothing when any component is unusable.
std::optional<std::vector<std::string>> SplitRelativeName(std::string_view name) {
    std::vector<std::string> components;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = name.find_first_of("\\/", start);
        const std::string_view component =
            name.substr(start, end == std::string_view::npos ? end : end - start);
        // Refusing empty components turns away "", a leading or trailing separator and doubled
        // ones. A colon would mean a drive name, and a NUL would cut the host path short; the
        // explicit length 2 is what keeps that NUL in the search set.
        if (component.empty() || component == "." || component == ".." ||
            component.find_first_of(std::string_view(":\0", 2)) != std::string_view::npos) {
            return std::nullopt;
        }
        components.emplace_back(component);
        if (end == std::string_view::npos) {
            return components;
        }
        start = end + 1;
    }
}

// The entry of folder named like component: the exact name, else the first (in byte order) that differs
// only in case.
std::optional<fs::path> FindEntry(const fs::path& folder, const std::string& component) {
    std::error_code error;
    const fs::path exact = folder / component;
    // symlink_status does not follow links, so a dangling link counts as found here and is refused
    // later, when the caller resolves it.
    if (fs::symlink_status(exact, error).type() != fs::file_type::not_found && !error) {
        return exact;
    }
    std::optional<std::string> best;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string candidate = it->path().filename().string();
        // Folder order is unspecified, so the smallest name is kept to make the choice repeatable:
        // with "Movie" and "MOVIE" present, "movie" finds "MOVIE".
        if (EqualNoCase(candidate, component) && (!best || candidate < *best)) {
            best = std::move(candidate);
        }
    }
    if (!best) {
        return std::nullopt;
    }
    return folder / *best;
}

// Compares whole components, so "/data/games" is not inside "/data/game"; equal paths count as
// inside. Both paths must be canonical, since ".." and links are not interpreted here.
bool IsInside(const fs::path& base, const fs::path& path) {
    return std::mismatch(base.begin(), base.end(), path.begin(), path.end()).first == base.end();
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

std::optional<fs::path> FindInFolder(const fs::path& folder, std::string_view name) {
    const auto components = SplitRelativeName(name);
    if (!components) {
        return std::nullopt;
    }
    std::error_code error;
    // Each step is compared with this path in canonical form, so the base has to be canonical too.
    const fs::path base = fs::canonical(folder, error);
    if (error || !fs::is_directory(base, error)) {
        return std::nullopt;
    }
    fs::path current = base;
    for (const std::string& component : *components) {
        // Each step resolves what it found, so a link never carries the walk out of the folder.
        if (!fs::is_directory(current, error)) {
            return std::nullopt;
        }
        const auto entry = FindEntry(current, component);
        if (!entry) {
            return std::nullopt;
        }
        current = fs::canonical(*entry, error);
        if (error || !IsInside(base, current)) {
            return std::nullopt;
        }
    }
    // May be a folder as well as a file.
    return current;
}

ReadStatus ReadWholeFile(const fs::path& path, std::size_t maxSize, std::vector<std::uint8_t>& out) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return errno == ENOENT ? ReadStatus::NotFound : ReadStatus::Failed;
    }
    struct stat info {};
    // fopen can succeed on a folder, so the kind is checked on the opened file.
    if (fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        return ReadStatus::Failed;
    }
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > maxSize) {
        return ReadStatus::TooLarge;
    }
    // Read to the end: some files (the kernel's tables) report a size of 0 but have content.
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 65536> chunk{};
    while (true) {
        const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file.get());
        // bytes.size() never exceeds maxSize, so the subtraction cannot wrap, while a sum could
        // overflow. With maxSize 100000, a first chunk of 65536 leaves 34464, and a second of
        // 40000 is refused.
        if (got > maxSize - bytes.size()) {
            return ReadStatus::TooLarge;
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
        // A short read means the end of the file or an error; ferror tells them apart below.
        if (got < chunk.size()) {
            break;
        }
    }
    // More bytes than the reported size are accepted, fewer mean the content was cut short.
    if (std::ferror(file.get()) || bytes.size() < size) {
        return ReadStatus::Failed;
    }
    out = std::move(bytes);
    return ReadStatus::Ok;
}

namespace {

// write may take fewer bytes than asked, so the loop advances by what was taken. An interrupted
// call is repeated; size 0 succeeds without a call.
bool WriteAll(int descriptor, const std::uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(descriptor, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Makes a rename in the folder durable; a folder that cannot be opened or synced leaves it to the system.
void SyncFolder(const fs::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

} // namespace

bool WriteFileReplacing(const fs::path& path, const std::uint8_t* bytes, std::size_t size) {
    fs::path temporary = path;
    temporary += ".tmp";
    struct stat info {};
    // lstat looks at a link itself and unlink removes the link, so its target is left alone. A
    // folder at this name is not removed and ends the call.
    if (::lstat(temporary.c_str(), &info) == 0 &&
        (S_ISDIR(info.st_mode) || ::unlink(temporary.c_str()) != 0)) {
        return false;
    }
    // O_EXCL makes the call fail if something has taken the name again since the removal.
    const int descriptor =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        return false;
    }
    // The content is synced before the rename; otherwise a crash could leave path naming a file
    // whose bytes never reached the disk.
    bool stored = WriteAll(descriptor, bytes, size) && ::fsync(descriptor) == 0;
    // close stands first so that it runs even after a failed write; with the operands swapped, the
    // descriptor would leak.
    stored = ::close(descriptor) == 0 && stored;
    stored = stored && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!stored) {
        ::unlink(temporary.c_str());
        return false;
    }
    // A bare file name has an empty parent path, which cannot be opened, so "." stands in for it.
    SyncFolder(path.parent_path().empty() ? fs::path(".") : path.parent_path());
    return true;
}

} // namespace platform
