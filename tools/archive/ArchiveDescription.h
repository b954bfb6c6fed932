#pragma once

#include "tools/archive/ArchiveWriter.h"

#include <filesystem>
#include <istream>

namespace archive {

// Reads an archive description: one command per line, blanks between the words, '#' to the end of a line
// is a comment, numbers decimal or 0x-hexadecimal, files relative to the base folder.
//
//   stream [offset]                      starts a stream, after the last one or at a sector-aligned offset
//   texture <id> <width> <height> <file> a texture chunk; the file holds width x height RGBA texels
//   sample <id> <file>                   a sound-sample chunk of a RIFF WAVE file
//   image <file>                         a scope-image chunk of a prepared image file
//   scope <scope id>                     a scope-image chunk built from the record lines up to "end":
//     descriptor <short1> <short2> <location name> <scope id>
//     data <word> <kind> <file>
//   end
//
// Throws std::runtime_error naming the line of the first error.
ArchiveWriter ReadDescription(std::istream& description, const std::filesystem::path& baseFolder);

} // namespace archive
