// GUID text from arbitrary bytes; an accepted text converts back to text that gives the same value.
#include "foundation/util/GUID.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CKNGUID guid;
    if (!CKNGUID::TryParse(std::string(reinterpret_cast<const char*>(data), size), guid)) {
        return 0;
    }
    const std::string text = guid.ToString();
    CKNGUID again;
    if (text.size() != 38 || !CKNGUID::TryParse(text, again) || again != guid) {
        __builtin_trap();
    }
    return 0;
}
