#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The source of the demo scene ("scene.txt"): one keyword and its numbers per line, '#' comments.
namespace demo {

struct DemoTexture {
    uint32_t id = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t cell = 1; // checker cell in texels
    std::array<uint8_t, 3> first{};
    std::array<uint8_t, 3> second{};
};

// A box of the given half size turning once about its z axis over its vertex frames; its texture list.
struct DemoBox {
    int16_t halfSize = 0;
    uint16_t frames = 1;
    std::vector<uint32_t> textureIds;
};

struct DemoScene {
    float fov = 0.25f;
    float farDistance = 0.0f;
    std::vector<DemoTexture> textures;
    DemoBox box;
};

// Reads a scene description; throws std::runtime_error naming the line when it cannot.
DemoScene ParseDemoScene(const std::string& text);
DemoScene ReadDemoScene(const std::filesystem::path& file);

} // namespace demo
