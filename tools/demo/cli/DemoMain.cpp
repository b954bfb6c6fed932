// Writes the demo: varn5-demo <source folder> <output folder> [--start <scene>].
#include "tools/demo/DemoArchive.h"

#include <cstdio>
#include <cstring>
#include <exception>

int main(int argc, char** argv) {
    // The count is tested first, so argv[3] is read only when there are five arguments; a lone
    // --start without a scene gets the usage text.
    if (argc != 3 && !(argc == 5 && std::strcmp(argv[3], "--start") == 0)) {
        std::fprintf(stderr, "usage: %s <source folder> <output folder> [--start <scene>]\n", argv[0]);
        return 2;
    }
    try {
        demo::WriteDemo(argv[1], argv[2], argc == 5 ? argv[4] : "");
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n", argv[0], failure.what());
        // Failed writing returns 1, wrong arguments 2.
        return 1;
    }
    return 0;
}
