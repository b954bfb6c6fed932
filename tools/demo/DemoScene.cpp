/*
 * Turns the text of a scene description into a DemoScene, one line at a time. The keyword picks a
 * branch, which takes its numbers in a fixed order from the line's own stream through Number,
 * Integer and Colour; these check the range and throw through Fail with the line number. After the
 * branch the line must be used up, and after the last line each keyword but "texture" must have
 * been seen. Texture ids are checked for form only, not against the texture lines.
 */
#include "tools/demo/DemoScene.h"

#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace demo {
namespace {

// Declared noreturn, so callers need no code for what follows a failure.
[[noreturn]] void Fail(size_t line, const std::string& what) {
    throw std::runtime_error("scene line " + std::to_string(line) + ": " + what);
}

// Reads the line's next number, which must lie in [low, high].
double Number(std::istringstream& in, size_t line, double low, double high) {
    double value = 0.0;
    if (!(in >> value) || value < low || value > high) {
        Fail(line, "number missing or out of range");
    }
    return value;
}

// Reads through double for two reasons: a uint8_t read straight from a stream would take a
// character, not a number, and the range is tested before the cast, which keeps the cast defined.
// Of the values in range, 2.5 is refused because it comes back from the cast as 2.
template <typename T>
T Integer(std::istringstream& in, size_t line, T low = std::numeric_limits<T>::min(),
          T high = std::numeric_limits<T>::max()) {
    const double value = Number(in, line, static_cast<double>(low), static_cast<double>(high));
    if (value != static_cast<double>(static_cast<T>(value))) {
        Fail(line, "whole number expected");
    }
    return static_cast<T>(value);
}

std::array<uint8_t, 3> Colour(std::istringstream& in, size_t line) {
    std::array<uint8_t, 3> colour{};
    for (uint8_t& channel : colour) {
        // The type's own limits serve as the range, so each channel is 0 to 255.
        channel = Integer<uint8_t>(in, line);
    }
    return colour;
}

} // namespace

DemoScene ParseDemoScene(const std::string& text) {
    DemoScene scene;
    bool hasCamera = false, hasBox = false, hasFont = false, hasSprite = false, hasBillBoard = false,
         hasEmitter = false, hasCharacter = false;
    std::istringstream lines(text);
    std::string raw;
    // Blank and comment lines count too, so the number in an error matches the one an editor
    // shows.
    for (size_t line = 1; std::getline(lines, raw); ++line) {
        // Without a '#' find returns npos, and substr then keeps the whole line.
        std::istringstream in(raw.substr(0, raw.find('#')));
        std::string keyword;
        if (!(in >> keyword)) {
            continue;
        }
        if (keyword == "camera") {
            scene.fov = static_cast<float>(Number(in, line, 0.01, 0.49));
            scene.farDistance = static_cast<float>(Number(in, line, 1.0, 1e6));
            hasCamera = true;
        } else if (keyword == "texture") {
            DemoTexture texture;
            texture.id = Integer<uint32_t>(in, line, 0, 1023);
            texture.width = Integer<uint16_t>(in, line, 1, 256);
            texture.height = Integer<uint16_t>(in, line, 1, 256);
            texture.cell = Integer<uint16_t>(in, line, 1, 256);
            texture.first = Colour(in, line);
            texture.second = Colour(in, line);
            // Texture lines add up, one entry each in file order, and there may be none.
            scene.textures.push_back(texture);
        } else if (keyword == "box") {
            scene.box.halfSize = Integer<int16_t>(in, line, 1, 8000);
            scene.box.frames = Integer<uint16_t>(in, line, 1, 256);
            uint32_t id = 0;
            // The loop ends when a read fails, either at the end of the line or on something that
            // is not an id. Only the first sets eof, which is how the test below tells them apart.
            while (in >> id) {
                scene.box.textureIds.push_back(id);
            }
            if (!in.eof()) {
                Fail(line, "texture id expected");
            }
            // The loop above is content with no ids at all, but users of the list such as DemoRace
            // take its last element.
            if (scene.box.textureIds.empty()) {
                Fail(line, "a box needs at least one texture id");
            }
            hasBox = true;
        } else if (keyword == "font") {
            scene.font.textureId = Integer<uint32_t>(in, line, 0, 1023);
            scene.font.glyphWidth = Integer<uint8_t>(in, line, 1);
            scene.font.glyphHeight = Integer<uint8_t>(in, line, 1);
            hasFont = true;
        } else if (keyword == "sprite") {
            scene.sprite.textureId = Integer<uint32_t>(in, line, 0, 1023);
            hasSprite = true;
        } else if (keyword == "billboard") {
            scene.billboard.textureId = Integer<uint32_t>(in, line, 0, 1023);
            scene.billboard.widthFactor = static_cast<float>(Number(in, line, 0.0, 1e4));
            scene.billboard.heightFactor = static_cast<float>(Number(in, line, 0.0, 1e4));
            hasBillBoard = true;
        } else if (keyword == "emitter") {
            scene.emitter.textureId = Integer<uint32_t>(in, line, 0, 1023);
            scene.emitter.poolSize = Integer<uint16_t>(in, line, 1, 4096);
            scene.emitter.rate = Integer<int32_t>(in, line, 1, 10000);
            scene.emitter.lifetime = static_cast<float>(Number(in, line, 0.01, 1e3));
            scene.emitter.speed = static_cast<float>(Number(in, line, 0.0, 1e5));
            scene.emitter.size = Integer<int32_t>(in, line, 1, 10000);
            scene.emitter.colour = Colour(in, line);
            hasEmitter = true;
        } else if (keyword == "character") {
            scene.character.duration = static_cast<float>(Number(in, line, 0.01, 1e3));
            std::vector<float> numbers;
            float number = 0.0f;
            while (in >> number) {
                numbers.push_back(number);
            }
            // Points are three numbers each: six make two points, seven fail here. Three or none
            // pass this test and are caught by the one for two points.
            if (!in.eof() || numbers.size() % 3 != 0) {
                Fail(line, "path point expected");
            }
            for (size_t i = 0; i < numbers.size(); i += 3) {
                scene.character.path.push_back({numbers[i], numbers[i + 1], numbers[i + 2]});
            }
            if (scene.character.path.size() < 2) {
                Fail(line, "a character path needs at least two points");
            }
            hasCharacter = true;
        } else {
            Fail(line, "unknown keyword " + keyword);
        }
        // Catches surplus words after a fixed count of numbers. For box and character the stream
        // has already run out, so nothing is read here.
        std::string rest;
        if (in >> rest) {
            Fail(line, "unexpected " + rest);
        }
    }
    // The flags are needed because an absent line leaves defaults in the scene that look like
    // values.
    if (!hasCamera || !hasBox || !hasFont || !hasSprite || !hasBillBoard || !hasEmitter || !hasCharacter) {
        throw std::runtime_error(
            "scene: camera, box, font, sprite, billboard, emitter and character lines are needed");
    }
    return scene;
}

DemoScene ReadDemoScene(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    // The whole file is read before parsing, so errors in its content name the line but not the
    // file.
    std::ostringstream text;
    text << in.rdbuf();
    return ParseDemoScene(text.str());
}

} // namespace demo
