// Registry export files are outside input: parse any bytes, then read the settings from the result.
#include "foundation/util/AppSettings.h"
#include "platform/Registry.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Registry::Install(
        platform::Registry::Parse(std::string_view(reinterpret_cast<const char*>(data), size)));
    const CKNAppSettings settings("604");
    return 0;
}
