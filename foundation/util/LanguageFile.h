#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Language files ("Render.lan", "input.lan", "sound.lan") lie in the current folder; their names are found
// without regard to case.

// Characters kept of each line; the rest of a longer line is skipped.
inline constexpr size_t kLanguageLineLength = 511;

// The first count lines of the language file, each without its end ("\n" or "\r\n") and cut to
// kLanguageLineLength characters; lines the file does not have are empty. Nothing when the file is missing,
// is not a regular file or cannot be read. At most 64 KiB of it are read.
std::optional<std::vector<std::string>> ReadLanguageLines(const char* name, size_t count);
