#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// True for a path with a drive letter ("D:\Movie") or rooted on the current drive ("\Movie"); a host
// path ("/home/x") is not one.
bool IsWindowsPath(std::string_view path);

// The host path of "D:\Movie\x.bik" through the drive table; "\Movie\x.bik" is on the drive holding the
// current folder. The rest of the path is found case-insensitively inside the drive's root and never
// leaves it. Nothing for a missing drive or file, a drive-relative ("D:x") or network ("\\server") path.
std::optional<std::filesystem::path> ResolveWindowsPath(std::string_view path);

} // namespace platform
