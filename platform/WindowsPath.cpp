/*
 * Turns Windows paths into host paths. The start of the path picks a drive's root folder, from the
 * drive table or from the current folder, and FindInFolder looks up the rest below it. The drive
 * table is read anew on each call.
 */
#include "platform/WindowsPath.h"

#include "platform/AsciiCase.h"
#include "platform/Drives.h"
#include "platform/Files.h"

#include <algorithm>

namespace platform {
namespace {

namespace fs = std::filesystem;

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool HasDriveLetter(std::string_view path) {
    const char letter = AsciiUpper(path.empty() ? '\0' : path[0]);
    return path.size() >= 2 && letter >= 'A' && letter <= 'Z' && path[1] == ':';
}

// Resolves links, so that roots and the current folder can be compared by their components.
std::optional<fs::path> CanonicalFolder(const fs::path& folder) {
    std::error_code error;
    fs::path resolved = fs::canonical(folder, error);
    if (error || !fs::is_directory(resolved, error)) {
        return std::nullopt;
    }
    return resolved;
}

// The drive whose root holds the current folder most closely.
std::optional<fs::path> CurrentDriveRoot(const std::vector<Drive>& drives) {
    std::error_code error;
    const fs::path current = fs::canonical(fs::current_path(error), error);
    if (error) {
        return std::nullopt;
    }
    std::optional<fs::path> best;
    for (const Drive& drive : drives) {
        const auto root = CanonicalFolder(drive.root);
        // Compares whole components, so the root /games/c does not hold /games/cd. Among nested
        // roots the one with more components wins: /mnt/cd has three, / has one.
        if (root &&
            std::mismatch(root->begin(), root->end(), current.begin(), current.end()).first == root->end() &&
            (!best ||
             std::distance(root->begin(), root->end()) > std::distance(best->begin(), best->end()))) {
            best = root;
        }
    }
    return best;
}

} // namespace

bool IsWindowsPath(std::string_view path) {
    return HasDriveLetter(path) || path.starts_with('\\');
}

std::optional<fs::path> ResolveWindowsPath(std::string_view path) {
    const std::vector<Drive> drives = CurrentDrives();
    std::optional<fs::path> root;
    if (HasDriveLetter(path)) {
        const char letter = AsciiUpper(path[0]);
        path.remove_prefix(2);
        const auto drive = std::find_if(drives.begin(), drives.end(),
                                        [&](const Drive& d) { return AsciiUpper(d.letter) == letter; });
        if (drive != drives.end()) {
            root = CanonicalFolder(drive->root);
        }
    } else if (path.starts_with('\\')) {
        root = CurrentDriveRoot(drives);
    }
    // With the drive letter gone, "D:x" starts without a separator and "D:" is empty. A second
    // separator marks a network path.
    if (path.empty() || !IsSeparator(path[0]) || (path.size() > 1 && IsSeparator(path[1])) || !root) {
        return std::nullopt;
    }
    path.remove_prefix(1);
    // Only the root was named, as in "D:\", so there is nothing to search for.
    if (path.empty()) {
        return root;
    }
    return FindInFolder(*root, path);
}

} // namespace platform
