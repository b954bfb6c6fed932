#pragma once

#include <cstdint>

// Bounds how deeply state entries nest. An enter message that reaches its own actor (or one that answers
// back) starts a transition inside the entry that sent it, and level data can make that go on for ever.
class EntryNesting {
public:
    static constexpr int kLimit = 16;

    // false, with a trace naming the owner, when one more entry would pass the limit; else Leave must follow.
    bool Enter(const char* owner, uint32_t key);
    void Leave() { --depth_; }

private:
    int depth_ = 0;
};
