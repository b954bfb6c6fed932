#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

// Finds a Windows-style relative name ("Movie\x.bik", separators '\' or '/') inside folder, matching each
// component without regard to case (an exact match wins). Empty, absolute and drive names, empty components
// and "." or ".." are refused, and so is anything that resolves (through symbolic links) outside the folder.
// Gives the canonical host path, or nothing.
std::optional<std::filesystem::path> FindInFolder(const std::filesystem::path& folder, std::string_view name);

enum class ReadStatus { Ok, NotFound, TooLarge, Failed };

// Reads a whole regular file of at most maxSize bytes. Fails when fewer bytes arrive than the file's size.
ReadStatus ReadWholeFile(const std::filesystem::path& path, std::size_t maxSize,
                         std::vector<std::uint8_t>& out);

// Replaces the file at path by the bytes: they go into a new file path + ".tmp", made afresh (whatever
// stood at that name, a leftover file or a link, is removed first, never written through), are flushed to
// the disk, and the new file is renamed over path. False, with path as it was and the new file gone, when
// a step fails.
bool WriteFileReplacing(const std::filesystem::path& path, const std::uint8_t* bytes, std::size_t size);

} // namespace platform
