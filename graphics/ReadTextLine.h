#pragma once

#include <cstddef>
#include <cstdio>

// Room of a text line buffer: at most 519 characters and the terminating zero.
inline constexpr std::size_t kTextLineBytes = 520;

// Reads one line into buffer as fgets does: up to and including its line feed when that fits. At the end
// of the file, or on a read error, the buffer keeps its content.
void ReadTextLine(std::FILE* file, char (&buffer)[kTextLineBytes]);
