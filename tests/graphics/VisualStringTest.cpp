/*
 * Checks text drawing and measuring by the 2D system, then the system's own render pass. The
 * string tests set a text and its attributes, draw into the recording frame and compare the
 * sprites collected there. Positions passed to Draw and extents returned are in a virtual 4000 x
 * 3000 space, while recorded sprites are in pixels of the 640 x 480 display. Sprites pile up in
 * the frame until a test clears them.
 */
#include "tests/graphics/FontFixture.h"

#include "graphics/engine/GraphicsIds.h"
#include "graphics/system2d/VisualString.h"

#include <limits>
#include <memory>
#include <string>

using namespace visuals_test;

namespace {

// The string is a member of the derived fixture, so it is destroyed before the base fixtures'
// destructors run.
class VisualStringTest : public FontFixture {
protected:
    void SetUp() override {
        font = LoadFont();
        ASSERT_NE(font, nullptr);
        string.reset(Get2DSystem()->CreateVisualString(font, ""));
        ASSERT_NE(string, nullptr);
    }

    // Left and top of every drawn glyph, and its texture's character.
    std::string Drawn() const {
        // Glyph textures are numbered 1000 plus the character code, so subtracting 1000 gives the
        // character back. Each entry ends in a space, which the expected strings must include.
        std::string out;
        for (const SpriteRect& rect : frame->sprites) {
            out += static_cast<char>(rect.textureId - 1000);
            out += "@" + std::to_string(rect.left) + "," + std::to_string(rect.top) + " ";
        }
        return out;
    }

    C2DFont* font = nullptr;
    std::unique_ptr<IVisualString> string;
};

} // namespace

TEST_F(VisualStringTest, BackslashBreaksTheLineOnlyBeforeN) {
    const struct {
        const char* text;
        const char* drawn;
    } cases[] = {
        {"A\\nB", "A@80,100 B@80,134 "},
        {"A\\NB", "A@80,100 B@80,134 "},
        {"A\\xB", "A@80,100 x@100,100 B@110,100 "},
        {"\\\\n", "\\@80,100 n@90,100 "},
        {"AB\\", "A@80,100 B@100,100 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        frame->sprites.clear();
        string->SetText(c.text);
        // 500 * 640 / 4000 = 80 and 625 * 480 / 3000 = 100.
        string->Draw(500, 625); // pixel (80, 100)
        EXPECT_EQ(Drawn(), c.drawn);
    }
}

// The advance is in pixels and replaces the glyph widths: A is 20 wide, yet C starts at 10.
TEST_F(VisualStringTest, FixedAdvanceSpacesGlyphsEvenly) {
    string->SetText("ACB");
    string->SetFixedAdvance(10);
    string->Draw(0, 0);
    EXPECT_EQ(Drawn(), "A@0,0 C@10,0 B@20,0 ");
}

TEST_F(VisualStringTest, DrawsInTheStringsColourAndScale) {
    string->SetText("A");
    string->Draw(0, 0);
    string->SetColour(200, 0, 0x1C8);
    string->SetScale(2.0f);
    string->Draw(0, 0);
    ASSERT_EQ(frame->sprites.size(), 2u);
    // Channels are raised by half, capped at 255 and cut to their top 5 bits: 128 becomes 192,
    // 0xC0. Below, 200 becomes 300, capped and cut to 0xF8, and 0x1C8 counts as 0xC8, again 200.
    EXPECT_EQ(frame->sprites[0].colour, 0xC0C0C0u); // the default 128 each
    EXPECT_EQ(frame->sprites[0].right, 20);
    EXPECT_EQ(frame->sprites[1].colour, 0xF800F8u); // the low byte of each argument
    EXPECT_EQ(frame->sprites[1].right, 40);
    EXPECT_EQ(frame->sprites[1].bottom, 60);
}

// The width is that of the widest line, whichever comes first. Scale stretches glyph widths but
// not the line height, and a fixed advance ignores scale: two glyphs at 7 make 14.
TEST_F(VisualStringTest, ExtentInVirtualUnits) {
    const struct {
        const char* text;
        float scale;
        int32_t fixed;
        int32_t height, width; // pixels
    } cases[] = {
        {"", 1.0f, 0, kLineHeight, 0},
        {"AB", 1.0f, 0, kLineHeight, 20 + 30},
        {"AB\\nCCC", 1.0f, 0, 2 * kLineHeight + kLineGap, 120},
        {"CCC\\nA", 1.0f, 0, 2 * kLineHeight + kLineGap, 120},
        {"AB", 1.5f, 0, kLineHeight, 30 + 45},
        {"AB", 1.5f, 7, kLineHeight, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        string->SetText(c.text);
        string->SetScale(c.scale);
        string->SetFixedAdvance(c.fixed);
        int32_t height = -1, width = -1;
        // The macro takes width by reference, so it compares the value GetExtent has just written,
        // not the -1.
        EXPECT_EQ(string->GetExtent(&height, &width), width);
        EXPECT_EQ(height, c.height * 3000 / 480);
        // Integer division truncates: 50 pixels give 312, not 312.5.
        EXPECT_EQ(width, c.width * 4000 / 640);
    }
}

// The buffer keeps 99 characters and a terminator. SetText returns the position just past that
// terminator, hence 100 here and 3 for "AB"; a null text returns null and leaves the old one in
// place.
TEST_F(VisualStringTest, LongTextsAreCutToTheBuffer) {
    auto* visual = static_cast<CVisualString*>(string.get());
    const std::string longText(150, 'A');
    const char* end = string->SetText(longText.c_str());
    EXPECT_EQ(std::string(visual->GetText()), std::string(99, 'A'));
    EXPECT_EQ(end, visual->GetText() + 100);

    EXPECT_EQ(string->SetText(nullptr), nullptr);
    EXPECT_EQ(std::string(visual->GetText()), std::string(99, 'A'));
    string->Draw(0, 0);
    EXPECT_EQ(frame->sprites.size(), 99u);

    EXPECT_EQ(string->SetText("AB"), visual->GetText() + 3);
}

// Sums and the conversion to virtual units must saturate. One glyph is already the maximum number
// of pixels wide, and the conversion would multiply that by 6.25.
TEST_F(VisualStringTest, HugeLineGapsAndAdvancesStayInRange) {
    C2DFont* wide = LoadFont(std::numeric_limits<int32_t>::max());
    ASSERT_NE(wide, nullptr);
    std::unique_ptr<IVisualString> text(Get2DSystem()->CreateVisualString(wide, "A\\nB\\nC"));
    text->SetFixedAdvance(std::numeric_limits<int32_t>::max());
    text->Draw(0, 0);
    ASSERT_EQ(frame->sprites.size(), 3u);
    EXPECT_EQ(frame->sprites[2].top, std::numeric_limits<int32_t>::max());
    int32_t height = 0, width = 0;
    text->GetExtent(&height, &width);
    EXPECT_EQ(height, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(width, std::numeric_limits<int32_t>::max());
}

TEST_F(VisualStringTest, StringWithoutFontDrawsNothing) {
    std::unique_ptr<IVisualString> bare(Get2DSystem()->CreateVisualString(nullptr, "AB"));
    ASSERT_NE(bare, nullptr);
    bare->Draw(0, 0);
    // Starting at -1 shows that zeros are really written when there is no font.
    int32_t height = -1, width = -1;
    bare->GetExtent(&height, &width);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(width, 0);
    EXPECT_TRUE(frame->sprites.empty());
}

namespace {

class Recording2DClient final : public IRVClient {
public:
    int32_t QueryInterface(uint32_t, void** out) override { return AnswerInterface(out, nullptr); }
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t, uintptr_t) override {
        received.push_back({sender, message});
        return 0;
    }
    std::vector<std::pair<IRVUnknown*, uint32_t>> received;
};

class TwoDSystemTest : public VisualFixture {};

} // namespace

TEST_F(TwoDSystemTest, RenderPassReachesTheClientsAndTheScreenIsTheDisplays) {
    C2DSystem* system = Get2DSystem();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->GetScreenWidth(), 640);
    EXPECT_EQ(system->GetScreenHeight(), 480);
    EXPECT_EQ(QueryAs<IRVGraphicSystem>(system, GraphicSystemInterfaceId), engine);

    // The clients live on the stack while the system outlives the test body, so both are
    // unregistered before the end. Only message counts are checked, not the order between the
    // clients.
    Recording2DClient first, second;
    system->Register(&second, 5);
    system->Register(&first, 1);
    system->Render2D();
    ASSERT_EQ(first.received.size(), 1u);
    EXPECT_EQ(first.received[0].first, system);
    EXPECT_EQ(first.received[0].second, Render2DMessage);
    EXPECT_EQ(second.received.size(), 1u);
    EXPECT_EQ(system->Unregister(&first), 1);
    system->Render2D();
    EXPECT_EQ(first.received.size(), 1u);
    EXPECT_EQ(second.received.size(), 2u);
    system->Unregister(&second);
}
