/*
 * Checks how a C2DFont takes its glyphs from the frames of a sprite and how a glyph turns into a
 * screen rectangle with a colour. Fonts come from LoadFont or, for the broken cases, from records
 * built in the test. DrawGlyph returns the x at which the next glyph starts, and the recording
 * frame keeps the rectangle it submits.
 */
#include "tests/graphics/FontFixture.h"

#include "platform/TraceSink.h"

#include <gmock/gmock.h>

using namespace visuals_test;
using ::testing::HasSubstr;

namespace {

class FontTest : public FontFixture {};

} // namespace

TEST_F(FontTest, GlyphsAreTheSpriteFramesAndCodesPastThemAreEmpty) {
    C2DFont* font = LoadFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetLineHeight(), kLineHeight);
    EXPECT_EQ(font->GetLineGap(), kLineGap);
    const auto glyphs = font->GetGlyphs();
    // 'A' is 65 and 65 % 4 = 1, so the frame is 16 texels wide, which is 20 pixels on this screen.
    EXPECT_EQ(glyphs['A'].word & 0xFFFF, 1000u + 'A');
    EXPECT_EQ(glyphs['A'].width, 16);
    EXPECT_EQ(glyphs['A'].height, 16);
    int32_t height = -1, width = -1;
    glyphs['A'].GetGlyphSize(&height, &width);
    EXPECT_EQ(width, 20);
    EXPECT_EQ(height, 30);

    glyphs[200].GetGlyphSize(&height, &width);
    EXPECT_EQ(width, 0);
    // Code 200 has no frame: x comes back unchanged and nothing is submitted.
    EXPECT_EQ(glyphs[200].DrawGlyph(50, 60, 128, 128, 128, 1.0f), 50);
    EXPECT_TRUE(frame->sprites.empty());
}

TEST_F(FontTest, DrawGlyphRaisesAndCutsEachChannel) {
    C2DFont* font = LoadFont();
    ASSERT_NE(font, nullptr);
    const FontGlyph& glyph = font->GetGlyphs()['C'];
    const struct {
        int32_t channel;
        uint32_t drawn;
    } cases[] = {{200, 248}, {128, 192}, {300, 64}, {7, 8}, {0, 0}, {255, 248}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        frame->sprites.clear();
        glyph.DrawGlyph(0, 0, c.channel, 0, c.channel, 1.0f);
        ASSERT_EQ(frame->sprites.size(), 1u);
        EXPECT_EQ(frame->sprites[0].colour, c.drawn << 16 | c.drawn);
    }
}

TEST_F(FontTest, DrawGlyphScalesWithoutRounding) {
    C2DFont* font = LoadFont();
    ASSERT_NE(font, nullptr);
    const FontGlyph& glyph = font->GetGlyphs()['C']; // 40 x 30 pixels, 32 x 16 texels
    // 40 x 0.99 = 39.6 is cut to 39 and 30 x 0.99 = 29.7 to 29, giving the edges 139 and 79. The
    // texel range is not scaled.
    EXPECT_EQ(glyph.DrawGlyph(100, 50, 128, 128, 128, 0.99f), 139);
    ASSERT_EQ(frame->sprites.size(), 1u);
    const SpriteRect& rect = frame->sprites[0];
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.top, 50);
    EXPECT_EQ(rect.right, 139);
    EXPECT_EQ(rect.bottom, 79);
    EXPECT_EQ(rect.lastU, 31);
    EXPECT_EQ(rect.lastV, 15);
    EXPECT_EQ(rect.textureId, 1000 + 'C');
}

TEST_F(FontTest, FontWithoutASpriteHasNoGlyphs) {
    archive::ScopeImageBuilder image(kScopeId);
    image.AddRecord(TransformationTypeId, archive::TransformationRecord({}));
    image.AddRecord(TransformationTypeId, archive::TransformationRecord({}));
    // Entry 1 is a transformation and entry 40 does not exist. Both fonts are still constructed,
    // with empty glyphs, and keep the line height from their own record.
    image.AddRecord(FontTypeId, archive::FontRecord({1}, 16, 0));
    image.AddRecord(FontTypeId, archive::FontRecord({40}, 16, 0));
    // Three words are too short for a font record, so this entry is refused outright.
    archive::RecordBuilder cut;
    cut.U32(0).U32(0).U32(1);
    image.AddRecord(FontTypeId, cut);
    platform::TraceCapture trace;
    ResourceList& list = Load(image);
    for (uint16_t entry : {2, 3}) {
        C2DFont* font = Entry<C2DFont>(list, entry);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->GetGlyphs()['A'].width, 0);
        EXPECT_EQ(font->GetLineHeight(), kLineHeight);
    }
    EXPECT_FALSE(list.GetSlot(4)->IsConstructed());
    EXPECT_THAT(trace.Text(), HasSubstr("another type"));
    EXPECT_THAT(trace.Text(), HasSubstr("names no resource entry"));
    EXPECT_THAT(trace.Text(), HasSubstr("entry 4: font record outside"));
}
