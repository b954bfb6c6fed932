/*
 * Loads sprites from small archive images and checks the rectangles they send to a recording
 * frame. A draw call scales position and frame size to pixels, aligns the rectangle, picks the
 * texels and brightens the colour. Invalid frame indices and empty areas must record nothing, and
 * a damaged frame list must leave the archive entry unconstructed with a traced reason. Since the
 * frame collects rectangles, tests that draw repeatedly clear it before the next check.
 */
#include "tests/graphics/VisualFixture.h"

#include "graphics/sprite/Sprite.h"
#include "platform/TraceSink.h"
#include "tools/archive/SpriteRecords.h"

#include <gmock/gmock.h>

using namespace visuals_test;
using ::testing::HasSubstr;

namespace {

class SpriteTest : public VisualFixture {
protected:
    // The image holds a single record, so the sprite is entry 0. Callers check the pointer for
    // null before using it.
    CPSXSprite* LoadSprite(std::vector<archive::SpriteFrameData> frames, uint8_t attribute = 2) {
        archive::ScopeImageBuilder image(kScopeId);
        image.AddRecord(SpriteTypeId, archive::SpriteRecord(attribute, frames));
        return Entry<CPSXSprite>(Load(image), 0);
    }

    // The reference points into the recorded list, so it must not be used after that list is
    // cleared.
    const SpriteRect& OnlySprite() {
        EXPECT_EQ(frame->sprites.size(), 1u);
        return frame->sprites.back();
    }
};

void ExpectRect(const SpriteRect& rect, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    EXPECT_EQ(rect.left, left);
    EXPECT_EQ(rect.top, top);
    EXPECT_EQ(rect.right, right);
    EXPECT_EQ(rect.bottom, bottom);
}

} // namespace

TEST_F(SpriteTest, CentredFrameCoversItsPixelSize) {
    CPSXSprite* sprite = LoadSprite({{11, 8, 8}, {42, 64, 32}});
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetAttribute(), 2);
    EXPECT_EQ(sprite->GetFrameCount(), 2);
    EXPECT_EQ(sprite->GetFrameWidth(1), 64);
    EXPECT_EQ(sprite->GetFrameHeight(1), 32);

    sprite->DrawSimple(2000, 1500, 1, 0x404040, 1, 1);
    const SpriteRect& rect = OnlySprite();
    // Position (2000, 1500) maps to pixel (320, 240), and 64 by 32 texels cover 80 by 60 pixels.
    // Centring moves the corner back by 40 and 30, to (280, 210).
    ExpectRect(rect, 280, 210, 360, 270);
    // The last texel is inclusive: width 64 ends at 63.
    EXPECT_EQ(rect.lastU, 63);
    EXPECT_EQ(rect.lastV, 31);
    EXPECT_EQ(rect.textureId, 42);
    EXPECT_EQ(rect.colour, 0x606060u);
}

TEST_F(SpriteTest, AlignmentsAndScales) {
    CPSXSprite* sprite = LoadSprite({{1, 64, 32}});
    ASSERT_NE(sprite, nullptr);
    // Scaling comes before alignment: in the fourth row, 80 by 60 becomes 40 by 120, and half of
    // that is taken off to give (300, 180).
    const struct {
        int32_t hAlign, vAlign;
        float scaleX, scaleY;
        int32_t left, top, right, bottom;
    } cases[] = {
        {0, 0, 1.0f, 1.0f, 320, 240, 400, 300},  // the position is the top left corner
        {2, 2, 1.0f, 1.0f, 240, 180, 320, 240},  // the bottom right corner
        {7, -1, 1.0f, 1.0f, 320, 240, 400, 300}, // other values leave it
        {1, 1, 0.5f, 2.0f, 300, 180, 340, 300},
        {0, 0, 0.51f, 1.0f, 320, 240, 361, 300}, // 40.8 pixels round to 41
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hAlign << "," << c.vAlign << " x" << c.scaleX);
        frame->sprites.clear();
        sprite->Draw(2000, 1500, 0, 0x808080, c.scaleX, c.scaleY, c.hAlign, c.vAlign);
        ExpectRect(OnlySprite(), c.left, c.top, c.right, c.bottom);
    }
}

TEST_F(SpriteTest, ColourWordGainsHalfOfItself) {
    CPSXSprite* sprite = LoadSprite({{1, 16, 16}});
    ASSERT_NE(sprite, nullptr);
    // The half is taken from the whole word, so bits cross between channels: 0x010101 / 2 is
    // 0x008080, and the sum is 0x018181.
    const struct { uint32_t colour, drawn; } cases[] = {{0x808080, 0xC0C0C0}, {0x010101, 0x018181}, {0, 0}};
    for (const auto& c : cases) {
        frame->sprites.clear();
        sprite->DrawSimple(0, 0, 0, c.colour, 0, 0);
        EXPECT_EQ(OnlySprite().colour, c.drawn);
    }
}

TEST_F(SpriteTest, DrawCroppedKeepsTheWholeFramePlacement) {
    CPSXSprite* sprite = LoadSprite({{5, 64, 32}});
    ASSERT_NE(sprite, nullptr);
    sprite->DrawCropped(2000, 1500, 0, 0x808080, 0.0f, 0.0f, 0.5f, 1.0f, 1, 1);
    const SpriteRect& half = OnlySprite();
    // Alignment uses the full 80 pixel width, so the left edge stays at 280 and only the right
    // edge moves in. Centring the cropped half would have started at 300.
    ExpectRect(half, 280, 210, 320, 270);
    EXPECT_EQ(half.lastU, 31);
    EXPECT_EQ(half.lastV, 31);

    frame->sprites.clear();
    sprite->DrawCropped(0, 0, 0, 0x808080, 0.25f, 0.5f, 1.0f, 1.0f, 0, 0);
    const SpriteRect& corner = OnlySprite();
    // The full rectangle is 80 by 60, so the crop starts at 0.25 * 80 = 20 and 0.5 * 60 = 30.
    ExpectRect(corner, 20, 30, 80, 60); // the texels still start at the frame's top left
    EXPECT_EQ(corner.lastU, 63);

    frame->sprites.clear();
    sprite->DrawCropped(0, 0, 0, 0x808080, 0.0f, 0.0f, 0.0f, 1.0f, 0, 0);
    EXPECT_TRUE(frame->sprites.empty()); // no texel column left
}

TEST_F(SpriteTest, FramesOutsideTheListDrawNothing) {
    CPSXSprite* sprite = LoadSprite({{1, 16, 16}, {2, 0, 16}});
    ASSERT_NE(sprite, nullptr);
    // Index 2 equals the frame count and is the first one past the end.
    for (int32_t index : {-1, 2, 1000}) {
        sprite->DrawSimple(0, 0, index, 0x808080, 0, 0);
        sprite->DrawCropped(0, 0, index, 0x808080, 0, 0, 1, 1, 0, 0);
        EXPECT_EQ(sprite->GetFrameWidth(index), 0);
        EXPECT_EQ(sprite->GetFrameHeight(index), 0);
    }
    sprite->DrawSimple(0, 0, 1, 0x808080, 0, 0); // no width
    EXPECT_TRUE(frame->sprites.empty());
}

TEST_F(SpriteTest, FrameListsOutsideTheImageAreRefused) {
    const archive::RecordBuilder good = archive::SpriteRecord(0, {{1, 16, 16}, {2, 8, 8}});
    const auto changed = [&](size_t position, uint32_t value) {
        // Works on a copy, so each case damages one field of an otherwise valid record.
        archive::RecordBuilder record = good;
        return record.SetU32(position, value);
    };
    // Layout: list at 16 {u16, u16 count, table offset}, table at 24, frames at 32 and 40.
    const struct {
        const char* name;
        archive::RecordBuilder record;
        const char* reason;
    } cases[] = {
        {"list offset past the image", changed(12, 0x8000), "frame list outside"},
        {"list offset an address", changed(12, 0x100000), "frame list outside"},
        {"frame count past the table", changed(16, 0x7FFF0000), "frame table outside"},
        {"frame offset past the image", changed(28, 0x9000), "frame outside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        archive::ScopeImageBuilder image(kScopeId);
        image.AddRecord(SpriteTypeId, c.record);
        // Must exist before Load, because the refusal is traced while the image loads.
        platform::TraceCapture trace;
        EXPECT_FALSE(Load(image).GetSlot(0)->IsConstructed());
        EXPECT_THAT(trace.Text(), HasSubstr(std::string("entry 0: sprite ") + c.reason));
    }
}

TEST_F(SpriteTest, AlignPositionMovesByHalfTowardZero) {
    int32_t x = 10, y = 10;
    // Integer division drops the fraction, so 7 and -7 both move by 3. An arithmetic shift would
    // turn -7 into -4 and break that symmetry.
    AlignPosition(&x, &y, 1, 1, 7, -7);
    EXPECT_EQ(x, 7);  // 7 / -2 = -3
    EXPECT_EQ(y, 13); // -7 / -2 = 3
}
