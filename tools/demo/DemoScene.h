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

// A font whose printable glyphs (codes 33 to 126) are all the texture at the given size in texels of the
// 512 x 256 screen; the other codes have empty glyphs. Its line height is the glyph height, its line gap a
// quarter of that in pixels.
struct DemoFont {
    uint32_t textureId = 0;
    uint8_t glyphWidth = 0;
    uint8_t glyphHeight = 0;
};

// A one-frame sprite of the texture, its size in texels of the 512 x 256 screen the texture's own.
struct DemoSprite {
    uint32_t textureId = 0;
};

// A billboard over a one-frame sprite of the texture.
struct DemoBillBoard {
    uint32_t textureId = 0;
    float widthFactor = 0.0f;
    float heightFactor = 0.0f;
};

// An emitter of particles of the texture into an environment of poolSize particles: rate particles a
// second leaving upwards (within 1/16 turn of +z) at the speed, of one size and colour over their lifetime.
struct DemoEmitter {
    uint32_t textureId = 0;
    uint16_t poolSize = 0;
    int32_t rate = 0;
    float lifetime = 0.0f;
    float speed = 0.0f;
    int32_t size = 0;
    std::array<uint8_t, 3> colour{};
};

// A character of one part, the box, moved along a path (at least two points, relative to the character's
// placement) over one part set of the duration, looping.
struct DemoCharacter {
    float duration = 0.0f;
    std::vector<std::array<float, 3>> path;
};

struct DemoScene {
    float fov = 0.25f;
    float farDistance = 0.0f;
    std::vector<DemoTexture> textures;
    DemoBox box;
    DemoFont font;
    DemoSprite sprite;
    DemoBillBoard billboard;
    DemoEmitter emitter;
    DemoCharacter character;
};

// Reads a scene description; throws std::runtime_error naming the line when it cannot.
DemoScene ParseDemoScene(const std::string& text);
DemoScene ReadDemoScene(const std::filesystem::path& file);

} // namespace demo
