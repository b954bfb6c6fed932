#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The per-frame linear scratch heap: one pointer bump per request, everything released at once by Reset.
// A request that does not fit takes a further block instead of running past the end; Reset then makes one
// block of the whole size, so the next frame fits again without growing.
class C3DHeapManager {
public:
    // Requests that would take the heap past this size are refused.
    static constexpr size_t kMaxBytes = size_t{64} << 20;

    explicit C3DHeapManager(int32_t bytes);
    virtual ~C3DHeapManager();
    C3DHeapManager(const C3DHeapManager&) = delete;
    C3DHeapManager& operator=(const C3DHeapManager&) = delete;

    // n bytes rounded up to a multiple of 8, zero-filled and 8-byte aligned, valid until Reset. Null, with a
    // trace, when the heap would grow past kMaxBytes or no memory is left.
    void* Alloc(uint32_t n);
    void Reset();

    // Bytes the heap holds in its blocks.
    size_t Capacity() const { return capacity_; }

private:
    struct Block {
        std::unique_ptr<uint8_t[]> bytes;
        size_t size = 0;
    };

    bool AddBlock(size_t size);

    std::vector<Block> blocks_;
    size_t capacity_ = 0;
    size_t top_ = 0; // offset in the last block
};
