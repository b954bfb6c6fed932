/*
 * Checks how a line stores its blend type and colours, and how submitted lines are chained into
 * the system's default group.
 */
#include "graphics/system3d/Lines.h"
#include "tests/graphics/GraphicsFixture.h"

namespace {

class LinesTest : public gfxtest::GraphicsTest {};

TEST_F(LinesTest, BlendTypesSetTheirFlagBits) {
    // Types 1 and 2 each set their own bit and clear the other's; type 3 clears both. Types
    // outside 1 to 3 are stored as 0 and keep the earlier flags: 7 after 2 leaves 0x20.
    const struct {
        int32_t before; // the type set first
        int32_t type;
        int32_t stored;
        uint16_t flags;
    } cases[] = {{2, 1, 1, 0x40}, {1, 2, 2, 0x20}, {1, 3, 3, 0x00},
                 {1, 0, 0, 0x40}, {2, 7, 0, 0x20}, {2, -1, 0, 0x20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        C3DLine line(&System());
        EXPECT_EQ(line.GetFlags(), 0);
        line.SetBlendType(c.before);
        line.SetBlendType(c.type);
        EXPECT_EQ(line.GetBlendType(), c.stored);
        EXPECT_EQ(line.GetFlags(), c.flags);
    }
}

TEST_F(LinesTest, ColoursArePackedFromUnitComponents) {
    C3DLine line(&System());
    EXPECT_EQ(line.GetColourA(), 0xFFFFFFu);
    line.SetColours(Vector3{1.0f, 0.5f, 0.0f}, Vector3{0.0f, 0.0f, 0.2f});
    // Red is the low byte and fractions are cut off: 0.5 * 255 = 127.5 gives 0x7F.
    EXPECT_EQ(line.GetColourA(), 0x007FFFu);
    EXPECT_EQ(line.GetColourB(), 0x330000u);
}

TEST_F(LinesTest, SubmittedLinesGoToTheDefaultGroupNewestFirst) {
    C3DLine* first = System().CreateLine();
    C3DLine* second = System().CreateLine();
    first->Submit();
    second->Submit();
    C3DLineGroup* group = System().GetDefaultLineGroup();
    EXPECT_EQ(group->GetCount(), 2);
    EXPECT_EQ(group->GetFirst(), second);
    EXPECT_EQ(second->GetNext(), first);
    // Emptying the group first means it holds no pointer to the lines destroyed below.
    EXPECT_EQ(group->Clear(), 0);
    EXPECT_EQ(group->GetCount(), 0);
    EXPECT_EQ(group->GetFirst(), nullptr);
    System().DestroyLine(first);
    System().DestroyLine(second);
}

} // namespace
