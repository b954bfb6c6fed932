/*
 * Exercises a bump-style heap that hands out zeroed, eight-byte aligned memory and takes it all
 * back on Reset. When a block is full it adds another, so earlier pointers stay valid, and Reset
 * leaves the total capacity available as one block.
 */
#include "graphics/3DHeapManager.h"
#include "platform/TraceSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

uint8_t* Bytes(void* p) {
    return static_cast<uint8_t*>(p);
}

TEST(RenderHeap, RequestsAreRoundedUpToEightBytes) {
    const struct {
        // A request of 0 advances nothing, so the next allocation gets the same address.
        uint32_t request;
        ptrdiff_t advance;
    } cases[] = {{0, 0}, {1, 8}, {7, 8}, {8, 8}, {9, 16}, {60, 64}};
    for (const auto& c : cases) {
        C3DHeapManager heap(1024);
        uint8_t* first = Bytes(heap.Alloc(c.request));
        uint8_t* next = Bytes(heap.Alloc(8));
        EXPECT_EQ(next - first, c.advance) << c.request;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 8, 0u);
    }
}

TEST(RenderHeap, ReusedBytesAreZero) {
    C3DHeapManager heap(64);
    uint8_t* first = Bytes(heap.Alloc(40));
    std::memset(first, 0xAB, 40);
    heap.Reset();
    uint8_t* again = Bytes(heap.Alloc(40));
    // Without the same address, the zero check could pass on memory that was never dirtied.
    ASSERT_EQ(again, first);
    EXPECT_TRUE(std::all_of(again, again + 40, [](uint8_t b) { return b == 0; }));
}

TEST(RenderHeap, GrowsWithoutMovingWhatItGaveAndFitsTheNextFrameInOneBlock) {
    C3DHeapManager heap(64);
    uint8_t* first = Bytes(heap.Alloc(48));
    std::memset(first, 0x5A, 48);
    // Only 16 of the 64 bytes are left, so this needs a second block; it adds 64 bytes, not 48.
    uint8_t* second = Bytes(heap.Alloc(48));
    ASSERT_NE(second, nullptr);
    std::memset(second, 0x33, 48);
    EXPECT_TRUE(std::all_of(first, first + 48, [](uint8_t b) { return b == 0x5A; }));
    EXPECT_EQ(heap.Capacity(), 128u);

    heap.Reset();
    EXPECT_EQ(heap.Capacity(), 128u);
    uint8_t* a = Bytes(heap.Alloc(48));
    uint8_t* b = Bytes(heap.Alloc(48));
    // 96 bytes fit side by side only because the two blocks became one.
    EXPECT_EQ(b - a, 48);
}

TEST(RenderHeap, ARequestLargerThanTheBlockGetsABlockOfItsOwn) {
    C3DHeapManager heap(16);
    uint8_t* big = Bytes(heap.Alloc(1000));
    ASSERT_NE(big, nullptr);
    std::memset(big, 1, 1000);
    EXPECT_GE(heap.Capacity(), 1016u);
}

TEST(RenderHeap, RequestsBeyondTheLimitAreRefusedAndTheHeapGoesOn) {
    C3DHeapManager heap(64);
    platform::TraceCapture trace;
    // Rounding this size up to eight in 32 bits would wrap to 0 and look like an empty request.
    EXPECT_EQ(heap.Alloc(UINT32_MAX), nullptr);
    EXPECT_EQ(heap.Alloc(static_cast<uint32_t>(C3DHeapManager::kMaxBytes)), nullptr);
    EXPECT_NE(trace.Text().find("C3DHeapManager::Alloc"), std::string::npos);
    // Fits the original block exactly, so the refused requests used up no space.
    EXPECT_NE(heap.Alloc(64), nullptr);
    EXPECT_EQ(heap.Capacity(), 64u);
}

TEST(RenderHeap, NegativeAndZeroSizesGiveAnEmptyHeapThatGrows) {
    for (const int32_t bytes : {-5, 0}) {
        C3DHeapManager heap(bytes);
        EXPECT_EQ(heap.Capacity(), 0u);
        EXPECT_NE(heap.Alloc(0), nullptr);
        EXPECT_NE(heap.Alloc(24), nullptr);
        EXPECT_EQ(heap.Capacity(), 24u);
    }
}

} // namespace
