// varn5-archive <description> <archive>: writes the archive that a description file describes.
#include "tools/archive/ArchiveDescription.h"

#include <cstdio>
#include <exception>
#include <fstream>

int main(int argc, char** argv) {
    // argc counts the program's own name, so two arguments make 3. Wrong usage exits with 2,
    // failures with 1.
    if (argc != 3) {
        std::fprintf(stderr, "usage: varn5-archive <description> <archive>\n");
        return 2;
    }
    try {
        std::ifstream description(argv[1]);
        if (!description) {
            std::fprintf(stderr, "varn5-archive: cannot read %s\n", argv[1]);
            return 1;
        }
        // The description's folder is the base handed to the reader; a bare file name gives an
        // empty path.
        const std::filesystem::path base = std::filesystem::path(argv[1]).parent_path();
        archive::ReadDescription(description, base).WriteFile(argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "varn5-archive: %s\n", error.what());
        return 1;
    }
    return 0;
}
