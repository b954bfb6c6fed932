/*
 * Turns a mount table into drive letters and supplies the drive table in use. CurrentDrives
 * returns a copy of the installed table if there is one; otherwise it reads the host's mounts and
 * hands them to ParseMountTable, which picks the mounts, gives them letters and looks up labels by
 * resolved device path. Parsed results are not kept, so without an installed table each call reads
 * the mounts again. The mutex guards the installed table alone; reading and parsing run outside
 * it.
 */
#include "platform/Drives.h"
#include "platform/AsciiCase.h"

#include "platform/Files.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <sstream>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Drive letters C to Z; A and B were the floppy drives.
constexpr char kFirstLetter = 'C';
// 'Z' - 'C' + 1 = 24, which also caps the number of drives.
constexpr std::size_t kLetterCount = 'Z' - kFirstLetter + 1;

// File systems that are no drive: the kernel's own, memory-backed ones and read-only package images
// (squashfs), which would otherwise use up the letters on some hosts.
constexpr std::array<std::string_view, 25> kPseudoFileSystems{
    "proc",       "sysfs",     "tmpfs",    "devtmpfs",        "devpts",   "cgroup", "cgroup2",
    "securityfs", "debugfs",   "tracefs",  "pstore",          "bpf",      "mqueue", "hugetlbfs",
    "configfs",   "fusectl",   "autofs",   "binfmt_misc",     "efivarfs", "ramfs",  "rpc_pipefs",
    "nsfs",       "selinuxfs", "squashfs", "fuse.gvfsd-fuse",
};

constexpr std::array<std::string_view, 5> kRemoteFileSystems{"nfs", "nfs4", "cifs", "smbfs", "smb3"};

// Mount table fields escape space, tab, newline and backslash as three octal digits (\040).
std::string DecodeOctalEscapes(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // An escape needs three octal digits after the backslash; a backslash without them is
        // copied as it stands. "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a space.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string_view digits = field.substr(i + 1, 3);
            if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                out += static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// Label link names escape unsafe characters as \x followed by two hex digits (\x20).
std::string DecodeHexEscapes(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // "\x20" gives 2 * 16 + 0 = 32, a space; an incomplete or malformed escape is copied
        // through character by character.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            const int high = HexDigit(name[i + 2]);
            const int low = HexDigit(name[i + 3]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 3;
                continue;
            }
        }
        out += name[i];
    }
    return out;
}

// Brings label links and mount devices to the same spelling so that they can meet as map keys.
// Parts of the path that do not exist are kept, and on an error the path is used as given.
fs::path Resolved(const fs::path& path) {
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(path, error);
    return error ? path : resolved;
}

// Device (resolved) -> label, from the link names of the by-label folder.
std::map<fs::path, std::string> ReadLabels(const fs::path& byLabelFolder) {
    std::map<fs::path, std::string> labels;
    std::error_code error;
    // A folder that cannot be opened sets error and gives no labels; an error while stepping ends
    // the loop with the labels read so far.
    for (fs::directory_iterator it(byLabelFolder, error), end; !error && it != end; it.increment(error)) {
        // When two links resolve to one device, emplace keeps the label met first.
        labels.emplace(Resolved(it->path()), DecodeHexEscapes(it->path().filename().string()));
    }
    return labels;
}

// Any file system not recognised here, an empty name included, counts as Fixed.
DriveType TypeOf(std::string_view fileSystem) {
    if (fileSystem == "iso9660" || fileSystem == "udf") {
        return DriveType::CdRom;
    }
    if (std::find(kRemoteFileSystems.begin(), kRemoteFileSystems.end(), fileSystem) !=
        kRemoteFileSystems.end()) {
        return DriveType::Remote;
    }
    return DriveType::Fixed;
}

struct Mount {
    std::string device;
    fs::path point;
    std::string fileSystem;
};

std::vector<Mount> ReadMounts(std::string_view mounts) {
    std::vector<Mount> result;
    std::istringstream lines{std::string(mounts)};
    std::string line;
    while (std::getline(lines, line)) {
        // Fields are split at white space before decoding; the other way round, an escaped space
        // would cut a path in two. Lines with fewer than three fields are dropped.
        std::istringstream fields(line);
        std::string device, point, fileSystem;
        if (fields >> device >> point >> fileSystem) {
            result.push_back({DecodeOctalEscapes(device), DecodeOctalEscapes(point), fileSystem});
        }
    }
    return result;
}

std::mutex tableMutex;
std::optional<std::vector<Drive>> installedDrives;

} // namespace

std::vector<Drive> ParseMountTable(std::string_view mounts, const fs::path& byLabelFolder) {
    // "/" is C: whatever its file system (an overlay in containers); a folder mounted again keeps its
    // letter and takes the later mount, which hides the earlier one.
    std::vector<const Mount*> chosen{nullptr};
    // chosen holds pointers into this vector, so it must stay alive and unchanged until the drives
    // are built.
    const std::vector<Mount> all = ReadMounts(mounts);
    for (const Mount& mount : all) {
        if (mount.point == "/") {
            // Slot 0 is kept for "/", so it comes first wherever it stands in the table; a later
            // "/" line replaces an earlier one.
            chosen.front() = &mount;
            continue;
        }
        if (std::find(kPseudoFileSystems.begin(), kPseudoFileSystems.end(), mount.fileSystem) !=
            kPseudoFileSystems.end()) {
            continue;
        }
        // The search skips slot 0, which may still be null here.
        const auto listed = std::find_if(chosen.begin() + 1, chosen.end(),
                                         [&](const Mount* m) { return m->point == mount.point; });
        if (listed != chosen.end()) {
            *listed = &mount;
        } else if (chosen.size() < kLetterCount) {
            // Once the slots are used up, new folders are dropped, while a repeated folder still
            // replaces its earlier mount.
            chosen.push_back(&mount);
        }
    }
    if (chosen.front() == nullptr) {
        // Without a "/" line the reserved slot goes and the others move up, so the first of them
        // becomes C.
        chosen.erase(chosen.begin());
    }
    const auto labels = ReadLabels(byLabelFolder);
    std::vector<Drive> drives;
    for (const Mount* mount : chosen) {
        Drive drive;
        // The number of drives built so far is this drive's index: 0 gives C, 3 gives F.
        drive.letter = static_cast<char>(kFirstLetter + drives.size());
        drive.type = TypeOf(mount->fileSystem);
        drive.root = mount->point;
        // A device such as "overlay" is a plain name and no path, so it is not resolved and gets
        // no label.
        const auto label =
            mount->device.starts_with('/') ? labels.find(Resolved(mount->device)) : labels.end();
        if (label != labels.end()) {
            drive.label = label->second;
        }
        drives.push_back(std::move(drive));
    }
    return drives;
}

std::vector<Drive> CurrentDrives() {
    {
        std::lock_guard lock(tableMutex);
        if (installedDrives) {
            return *installedDrives;
        }
    }
    constexpr std::size_t kMaxMountTableSize = std::size_t{4} << 20;
    std::vector<std::uint8_t> bytes;
    // bytes is filled only on ReadStatus::Ok, so a table that cannot be read or exceeds 4 MiB is
    // parsed as empty text and gives no drives.
    ReadWholeFile("/proc/self/mounts", kMaxMountTableSize, bytes);
    return ParseMountTable(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                           "/dev/disk/by-label");
}

void InstallDrives(std::vector<Drive> drives) {
    std::lock_guard lock(tableMutex);
    installedDrives = std::move(drives);
}

void ResetDrives() {
    std::lock_guard lock(tableMutex);
    installedDrives.reset();
}

} // namespace platform
