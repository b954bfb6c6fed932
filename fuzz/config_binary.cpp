// The binary form of a configuration tree from arbitrary bytes; an accepted tree, written back and read
// again, gives the same tree.
#include "foundation/util/BinaryBuffer.h"
#include "foundation/util/ConfigGroup.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

std::string Encode(const CKNConfigGroup& group) {
    CKNBinaryBuffer buffer;
    if (!group.WriteBinary(buffer)) {
        __builtin_trap();
    }
    return std::string(reinterpret_cast<const char*>(buffer.GetBytes()), buffer.GetSize());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > UINT32_MAX) {
        return 0;
    }
    CKNBinaryBuffer input(data, static_cast<std::uint32_t>(size), true);
    CKNConfigGroup first;
    if (!first.ReadBinary(input)) {
        return 0;
    }
    const std::string bytes = Encode(first);
    CKNBinaryBuffer written(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                            static_cast<std::uint32_t>(bytes.size()), true);
    CKNConfigGroup second;
    if (!second.ReadBinary(written) || written.GetRemaining() != 0 || Encode(second) != bytes) {
        __builtin_trap();
    }
    return 0;
}
