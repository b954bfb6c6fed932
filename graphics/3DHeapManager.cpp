/*
 * Hands out zeroed scratch memory by advancing top_ through the last block. When a request does
 * not fit, AddBlock appends a block and restarts top_ there. Earlier blocks stay alive until
 * Reset, so pointers into them hold, but their unused tails are not filled.
 */
#include "graphics/3DHeapManager.h"

#include "foundation/util/Trace.h"

#include <algorithm>
#include <cstring>
#include <new>

C3DHeapManager::C3DHeapManager(int32_t bytes) {
    if (!AddBlock(std::min(static_cast<size_t>(std::max(bytes, 0)), kMaxBytes))) {
        AddBlock(0);
    }
}

C3DHeapManager::~C3DHeapManager() = default;

void* C3DHeapManager::Alloc(uint32_t n) {
    // Widened before the addition, so an n near the 32-bit limit does not wrap where size_t has 64
    // bits; 13 becomes 20, then 16.
    const size_t size = (size_t{n} + 7) & ~size_t{7};
    const size_t room = blocks_.empty() ? 0 : blocks_.back().size - top_;
    if (blocks_.empty() || size > room) {
        // Grow by at least the size held so far, so a busy frame needs few blocks.
        const size_t grown = std::max(size, capacity_);
        // capacity_ never exceeds kMaxBytes, so the subtraction cannot wrap.
        if (grown > kMaxBytes - capacity_ || !AddBlock(grown)) {
            TraceFormat("C3DHeapManager::Alloc: %u bytes refused, %zu held\n", n, capacity_);
            return nullptr;
        }
    }
    uint8_t* result = blocks_.back().bytes.get() + top_;
    top_ += size;
    std::memset(result, 0, size);
    return result;
}

void C3DHeapManager::Reset() {
    if (blocks_.size() > 1) {
        const size_t whole = capacity_;
        // Freed before the merged block is requested, so both are not held at once.
        blocks_.clear();
        capacity_ = 0;
        if (!AddBlock(whole)) {
            AddBlock(0);
        }
    }
    top_ = 0;
}

bool C3DHeapManager::AddBlock(size_t size) {
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[std::max<size_t>(size, 1)]);
    if (!bytes) {
        return false;
    }
    blocks_.push_back({std::move(bytes), size});
    capacity_ += size;
    top_ = 0;
    return true;
}
