/*
 * Hands out aligned storage by moving a cursor through heap blocks, and gives it all back at once
 * in Release.
 */
#include "foundation/util/ObjectArena.h"

#include <algorithm>
#include <cstdint>

void* ObjectArena::Allocate(size_t size, size_t alignment) {
    auto padding = [&](std::byte* at) {
        return (alignment - reinterpret_cast<uintptr_t>(at) % alignment) % alignment;
    };
    if (!cursor_ || padding(cursor_) + size > left_) {
        // Adding the alignment leaves room for padding at the start of the new block, and an
        // oversized request gets a block large enough for it. The rest of the previous block stays
        // unused.
        size_t blockSize = std::max(blockSize_, size + alignment);
        blocks_.push_back(std::make_unique<std::byte[]>(blockSize));
        cursor_ = blocks_.back().get();
        left_ = blockSize;
    }
    size_t pad = padding(cursor_);
    std::byte* result = cursor_ + pad;
    cursor_ += pad + size;
    left_ -= pad + size;
    used_ += size;
    return result;
}

void ObjectArena::Release() {
    // Destructors must run before the blocks are freed, because the objects lie inside them.
    for (auto it = destructors_.rbegin(); it != destructors_.rend(); ++it) {
        it->destroy(it->object);
    }
    destructors_.clear();
    blocks_.clear();
    cursor_ = nullptr;
    left_ = 0;
    used_ = 0;
}
