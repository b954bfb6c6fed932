#pragma once

#include <cstddef>
#include <cstdint>

// Stored layouts of the descriptors that owners embed in their records. Every field but the masks of the
// oriented boxes is set when the owner builds the descriptor; those masks are taken as stored.
struct CollDRecord {
    // Same place in every box descriptor.
    static constexpr size_t kCategory = 0x0c;
    static constexpr size_t kCollideMask = 0x10;

    static constexpr size_t kAxisBoxSize = 32;
    static constexpr size_t kAnimatedAxisBoxSize = 36;
    static constexpr size_t kBoxSize = 28;
    static constexpr size_t kAnimatedBoxSize = 32;

    // The compound: the axis-box header, then ten oriented boxes and their part indices.
    static constexpr size_t kCharacterSize = 368;
    static constexpr size_t kCharacterChildren = 0x30;
    static constexpr size_t kCharacterChildCount = 10;
    static constexpr size_t kCharacterPartIndices = 0x148;

    // The logic collision node {behaviour, next, previous, priority, descriptor, owner}: all run-time.
    static constexpr size_t kLogicNodeSize = 24;
};

static_assert(CollDRecord::kCharacterChildren + CollDRecord::kCharacterChildCount * CollDRecord::kBoxSize ==
              CollDRecord::kCharacterPartIndices);
static_assert(CollDRecord::kCharacterPartIndices + CollDRecord::kCharacterChildCount * 4 ==
              CollDRecord::kCharacterSize);
