// Configuration text from arbitrary bytes; an accepted tree must survive the binary form unchanged.
#include "foundation/util/BinaryBuffer.h"
#include "foundation/util/ConfigGroup.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// A tree that was accepted must also be writable, so a refused write traps. The bytes are copied
// into the string because the buffer ends with this call.
std::string Encode(const CKNConfigGroup& group) {
    CKNBinaryBuffer buffer;
    if (!group.WriteBinary(buffer)) {
        __builtin_trap();
    }
    return std::string(reinterpret_cast<const char*>(buffer.GetBytes()), buffer.GetSize());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Sizes are passed on as 32 bits; a larger one would be cut by the cast.
    if (size > UINT32_MAX) {
        return 0;
    }
    const CKNBinaryBuffer text(data, static_cast<std::uint32_t>(size), true);
    CKNConfigGroup root;
    std::string error;
    if (!root.ParseText(text, error)) {
        return 0;
    }
    const std::string bytes = Encode(root);
    CKNBinaryBuffer buffer(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                           static_cast<std::uint32_t>(bytes.size()), true);
    CKNConfigGroup again;
    // Trees are compared through their encodings: a refused read or one differing byte traps.
    if (!again.ReadBinary(buffer) || Encode(again) != bytes) {
        __builtin_trap();
    }
    return 0;
}
