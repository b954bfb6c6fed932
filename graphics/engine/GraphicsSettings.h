#pragma once

#include <bit>
#include <cstdint>

// The seven settings words of the graphics engine. Word 0 (i32) switches the depth fade of textured
// surfaces on, word 3 (f32) is the distance where it starts; the other words are kept but not read here.
struct GraphicsSettings {
    static constexpr int32_t kCount = 7;
    static constexpr int32_t kDepthFade = 0;
    static constexpr int32_t kDepthFadeStart = 3;

    uint32_t words[kCount] = {
        0, 0x00FFFFFFu, std::bit_cast<uint32_t>(1.0f), 0, std::bit_cast<uint32_t>(1.0f), 0, 0};

    int32_t Int(int32_t index) const { return static_cast<int32_t>(words[index]); }
    float Float(int32_t index) const { return std::bit_cast<float>(words[index]); }
};
