#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class DriveType { Unknown, Removable, Fixed, Remote, CdRom };

struct Drive {
    char letter = 'C';
    DriveType type = DriveType::Unknown;
    std::string label;          // the volume label, empty when the volume has none
    std::filesystem::path root; // the host folder standing for the drive's root
};

// Builds the drive table from a mount table in the /proc/self/mounts format: "/" is C, the other mounts
// follow from D in mount order up to Z, pseudo file systems left out. Labels come from the
// entries of byLabelFolder (the /dev/disk/by-label layout: a link per label to its device).
std::vector<Drive> ParseMountTable(std::string_view mounts, const std::filesystem::path& byLabelFolder);

// The drive table: the installed one, else the host's mounts as they are now.
std::vector<Drive> CurrentDrives();

// Installs a fixed drive table (tests); Reset puts the host's back.
void InstallDrives(std::vector<Drive> drives);
void ResetDrives();

} // namespace platform
