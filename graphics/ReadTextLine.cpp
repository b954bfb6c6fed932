#include "graphics/ReadTextLine.h"

#include <cstring>

void ReadTextLine(std::FILE* file, char (&buffer)[kTextLineBytes]) {
    // fgets leaves its buffer undefined after a read error, so it reads into a copy.
    char line[kTextLineBytes];
    if (std::fgets(line, sizeof line, file) != nullptr) {
        std::memcpy(buffer, line, std::strlen(line) + 1);
    }
}
