// End to end: the demo's text line, sprite, billboard, particles and character on its path, drawn by the
// stage, read back in each frame size.
#include "tests/graphics/DemoFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace demo_test;

namespace {

constexpr float kPi = 3.14159265f;

// 565 levels of a pixel.
struct Levels {
    int red, green, blue;
};

Levels Split(uint16_t pixel) {
    return {pixel >> 11, pixel >> 5 & 63, pixel & 31};
}

// Where the non-black pixels of one area of the screen lie.
struct Coverage {
    int count = 0;
    int left = 640, top = 480, right = -1, bottom = -1;
    double sumX = 0.0, sumY = 0.0;

    void Add(int32_t x, int32_t y) {
        ++count;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        sumX += x;
        sumY += y;
    }
    double CentreX() const { return sumX / count; }
    double CentreY() const { return sumY / count; }
};

// The text 1/4 of the way into the virtual screen's top left, the sprite at its bottom left; the character
// 1200 units ahead and 150 below the eye, its box a quarter of its path past the middle after 32 steps of
// 1/64 from a quarter; the billboard up left, the emitter right.
class DemoVisualsTest : public DemoFixture {
protected:
    static constexpr float kCharacterStep = 1.0f / 64;

    DemoVisualsTest() {
        stage.script.visuals = {
            {demo::kCharacterEntry, At(1200.0f, 0.0f, -150.0f), 0.25f, kCharacterStep},
            {demo::kBillBoardEntry, At(1000.0f, 300.0f, 150.0f)},
            {demo::kEmitterEntry, At(1000.0f, -300.0f, 100.0f)},
        };
        stage.script.overlays = {{demo::kFontEntry, 250, 250, "DEMO"}, {demo::kSpriteEntry, 250, 2500, ""}};
    }

    // The screen position of a world point before the camera.
    struct Point {
        double x, y;
    };
    Point Project(double x, double y, double z) const {
        const double focal = 320.0 / std::tan(kPi * scene.fov);
        return {320.0 - focal * y / x, 240.0 - focal * z / x};
    }
};

TEST_P(DemoVisualsTest, EveryVisualIsWhereItsPlacementPutsIt) {
    ASSERT_NO_FATAL_FAILURE(Run(40));

    enum Area { Text, Sprite, BillBoard, Particles, Character, kAreas };
    const struct {
        const char* name;
        int left, top, right, bottom;
    } areas[kAreas] = {{"text", 20, 20, 110, 90},
                       {"sprite", 20, 380, 110, 470},
                       {"billboard", 140, 130, 240, 220},
                       {"particles", 420, 110, 490, 215},
                       {"character", 180, 230, 340, 370}};
    Coverage coverage[kAreas];
    for (int32_t y = 0; y < 480; ++y) {
        for (int32_t x = 0; x < 640; ++x) {
            const uint16_t pixel = Screen(x, y);
            if (pixel == 0) {
                continue;
            }
            int area = 0;
            while (area < kAreas && !(x >= areas[area].left && x <= areas[area].right &&
                                      y >= areas[area].top && y <= areas[area].bottom)) {
                ++area;
            }
            ASSERT_LT(area, kAreas) << "stray pixel at " << x << ", " << y;
            SCOPED_TRACE(areas[area].name);
            const Levels c = Split(pixel);
            // Sprites and glyphs draw their texels at 3/4 (colour 0x808080 gains half of itself): the
            // (248, 248, 248) of the glyphs and the sprite's white squares at level 23; the sprite's red
            // squares (200, 48, 48), top left and bottom right, at 18.75 and 9 within the dither. The
            // texels meet within a pixel or two of the middle.
            constexpr uint16_t kWhite = (23 << 11) | (46 << 5) | 23;
            const bool spriteRed = area == Sprite && pixel != kWhite;
            if (area == Sprite && std::abs(x - 60) > 2 && std::abs(y - 430) > 2) {
                ASSERT_EQ(spriteRed, (x < 60) == (y < 430)) << x << ", " << y;
            }
            if (area == Text || (area == Sprite && !spriteRed)) {
                ASSERT_EQ(pixel, kWhite) << x << ", " << y;
            } else if (spriteRed) {
                ASSERT_NEAR(c.red, 19, 1) << x << ", " << y;
                ASSERT_NEAR(c.green, 9, 1) << x << ", " << y;
                ASSERT_NEAR(c.blue, 5, 1) << x << ", " << y;
            } else if (area == BillBoard) {
                // Texture 5, (48, 200, 48), at full vertex colour.
                ASSERT_NEAR(c.red, 6, 1) << x << ", " << y;
                ASSERT_NEAR(c.green, 49, 2) << x << ", " << y;
                ASSERT_NEAR(c.blue, 6, 1) << x << ", " << y;
            } else if (area == Particles) {
                // Texture 6, (48, 96, 248), at the emitter's colour 248.
                ASSERT_NEAR(c.red, 6, 1) << x << ", " << y;
                ASSERT_NEAR(c.green, 23, 2) << x << ", " << y;
                ASSERT_NEAR(c.blue, 30, 1) << x << ", " << y;
            } else {
                // The checker of texture 2, green or near white, shaded by the face.
                const bool green = c.green > 4 * c.red;
                ASSERT_TRUE(green || (c.red > 16 && c.blue > 16)) << x << ", " << y;
            }
            coverage[area].Add(x, y);
        }
    }

    // "DEMO" with its top left at pixel (40, 40): four glyphs of 8 x 16 texels, 10 x 30 pixels each.
    EXPECT_EQ(coverage[Text].count, 40 * 30);
    EXPECT_EQ(coverage[Text].left, 40);
    EXPECT_EQ(coverage[Text].top, 40);
    EXPECT_EQ(coverage[Text].right, 79);
    EXPECT_EQ(coverage[Text].bottom, 69);

    // Texture 4, 32 x 32 texels: 40 x 60 pixels from (40, 400).
    EXPECT_EQ(coverage[Sprite].count, 40 * 60);
    EXPECT_EQ(coverage[Sprite].left, 40);
    EXPECT_EQ(coverage[Sprite].top, 400);
    EXPECT_EQ(coverage[Sprite].right, 79);
    EXPECT_EQ(coverage[Sprite].bottom, 459);

    // A filled square about the projected placement.
    const Coverage& board = coverage[BillBoard];
    const Point boardCentre = Project(1000.0, 300.0, 150.0);
    EXPECT_NEAR((board.left + board.right) / 2.0, boardCentre.x, 2.0);
    EXPECT_NEAR((board.top + board.bottom) / 2.0, boardCentre.y, 2.0);
    EXPECT_EQ(board.count, (board.right - board.left + 1) * (board.bottom - board.top + 1));
    EXPECT_GT(board.right - board.left, 20);
    EXPECT_NEAR(board.right - board.left, board.bottom - board.top, 1);

    // Particles leave the emitter upwards: a plume above the projected placement, none below it.
    const Coverage& plume = coverage[Particles];
    const Point source = Project(1000.0, -300.0, 100.0);
    EXPECT_GT(plume.count, 50);
    EXPECT_NEAR(plume.CentreX(), source.x, 8.0);
    EXPECT_LE(plume.bottom, source.y + 4.0);
    EXPECT_LT(plume.top, source.y - 20.0);

    // The box at the last drawn phase along its path from (0, -300, 0) to (0, 300, 0), three quarters into
    // its turn and so square on: its front face, 1080 units away, centred on its projection.
    const float phase = stage.script.visuals[0].phase - kCharacterStep;
    ASSERT_NEAR(phase, 0.75f, 1e-6f);
    const Coverage& box = coverage[Character];
    const Point front = Project(1080.0, -300.0 + 600.0 * phase, -150.0);
    const double half = Project(1080.0, -120.0, 0.0).x - 320.0;
    EXPECT_NEAR(box.left, front.x - half, 2.0);
    EXPECT_NEAR(box.CentreX(), front.x, 2.0);
    EXPECT_NEAR(box.CentreY(), front.y, 3.0);
    EXPECT_GT(box.count, 0.9 * 4 * half * half);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DemoVisualsTest,
                         ::testing::Values(SoftFrameSize::Size320x240, SoftFrameSize::Size640x240,
                                           SoftFrameSize::Size640x480));

} // namespace
