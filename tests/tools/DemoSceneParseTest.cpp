/*
 * Checks how the demo's scene text is parsed, starting from one valid scene and changing a single
 * line at a time. ParseDemoScene must return the settings of the valid text and throw for a line
 * that is malformed or missing. References to textures that do not exist are tested through
 * DemoArchive, which is built from the parsed scene.
 */
#include "tools/demo/DemoArchive.h"
#include "tools/demo/DemoScene.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// The common starting point: each failure case differs from this text in one line, so texture 1
// and the other lines stay valid.
const std::string kScene = "camera 0.2 6000\n"
                           "texture 1 8 8 4 1 2 3 4 5 6\n"
                           "box 100 4 1\n"
                           "font 1 8 16\n"
                           "sprite 1\n"
                           "billboard 1 40 30\n"
                           "emitter 1 64 40 1.5 150 6 248 240 232\n"
                           "character 4 0 -300 0 0 300 0 # a comment\n";

// The scene text with one line replaced (the line starting with the keyword) or removed (empty text).
std::string WithLine(const std::string& keyword, const std::string& line) {
    // The keyword has to occur in the scene text, since replace throws std::out_of_range when find
    // returns npos. Its first occurrence followed by a space is taken as the start of the line.
    std::string text = kScene;
    const size_t start = text.find(keyword + " ");
    // The replaced range includes the line break, so an empty line removes the whole line and
    // leaves no blank one.
    text.replace(start, text.find('\n', start) + 1 - start, line.empty() ? "" : line + "\n");
    return text;
}

TEST(DemoSceneParseTest, VisualLinesGiveTheirSettings) {
    const demo::DemoScene scene = demo::ParseDemoScene(kScene);
    EXPECT_EQ(scene.font.glyphWidth, 8);
    EXPECT_EQ(scene.font.glyphHeight, 16);
    EXPECT_EQ(scene.billboard.widthFactor, 40.0f);
    EXPECT_EQ(scene.billboard.heightFactor, 30.0f);
    EXPECT_EQ(scene.emitter.poolSize, 64);
    EXPECT_EQ(scene.emitter.rate, 40);
    EXPECT_EQ(scene.emitter.lifetime, 1.5f);
    EXPECT_EQ(scene.emitter.colour[1], 240);
    EXPECT_EQ(scene.character.duration, 4.0f);
    // After the duration of 4 the numbers are read in threes, giving the points (0, -300, 0) and
    // (0, 300, 0); the trailing comment adds nothing.
    ASSERT_EQ(scene.character.path.size(), 2u);
    EXPECT_EQ(scene.character.path[1][1], 300.0f);
}

// The cases cover wrong argument counts, values out of range such as a glyph height of 300, and
// lines left out altogether.
TEST(DemoSceneParseTest, BadOrMissingVisualLinesAreRefused) {
    const struct {
        const char* keyword;
        const char* line;
    } cases[] = {
        {"character", "character 4 0 -300 0 0 300"}, // half a point
        {"character", "character 4 0 0 0"},          // one point
        {"character", ""},
        {"emitter", "emitter 1 0 40 1.5 150 6 248 240 232"}, // empty pool
        {"emitter", "emitter 1 64 40 1.5 150 6 248 240"},
        {"font", "font 1 8 300"},
        {"font", ""},
        {"sprite", "sprite 1 2"},
        {"billboard", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + ": " + c.line);
        EXPECT_THROW(demo::ParseDemoScene(WithLine(c.keyword, c.line)), std::runtime_error);
    }
}

// These lines are well formed and differ from the valid ones only in the texture id, 9 in place of
// 1.
TEST(DemoSceneParseTest, VisualsOfMissingTexturesAreRefused) {
    for (const char* line : {"sprite 9", "billboard 9 40 30", "emitter 9 64 40 1.5 150 6 248 240 232"}) {
        SCOPED_TRACE(line);
        // This constructor takes a character count, so the keyword is the text before the first
        // space: six characters for "sprite 9".
        const std::string keyword(line, std::string(line).find(' '));
        EXPECT_THROW(demo::DemoArchive(demo::ParseDemoScene(WithLine(keyword, line))), std::runtime_error);
    }
}

} // namespace
