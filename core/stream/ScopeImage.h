#pragma once

#include <cstdint>
#include <memory>

// A received scope image, handed from the scope receiver to the scope manager with ScopeReceiveDoneMessage
// (p1 = ScopeImage*, valid during the call). The bytes lie in the buffer the requester gave, or in a block
// that the receiver allocated: the taker moves that block out of owned, or it is freed after the call.
struct ScopeImage {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> owned;
};
