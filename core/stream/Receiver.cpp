/*
 * Allocates payload blocks and zeroes only their tail: 10 bytes plus 4 of slack leave bytes 8 to
 * 13 zero.
 */
#include "core/stream/Receiver.h"

#include <cstring>

std::unique_ptr<uint8_t[]> AllocatePayload(size_t payloadSize, size_t slack) {
    const size_t copied = payloadSize / 4 * 4;
    auto block = std::make_unique_for_overwrite<uint8_t[]>(payloadSize + slack);
    std::memset(block.get() + copied, 0, payloadSize + slack - copied);
    return block;
}
