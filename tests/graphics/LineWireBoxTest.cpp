/*
 * Checks that each edge of a wire box built with null starts white, without flags, with blend type
 * 0 and linked to no other line.
 */
#include "graphics/lines/WireBox.h"

#include <gtest/gtest.h>

TEST(WireBox, HasTwelveUngroupedWhiteEdges) {
    CWireBox box(nullptr);
    for (size_t i = 0; i < CWireBox::kEdgeCount; ++i) {
        SCOPED_TRACE(i);
        const C3DLine& edge = box.GetEdge(i);
        EXPECT_EQ(edge.GetNext(), nullptr);
        EXPECT_EQ(edge.GetColourA(), 0xFFFFFFu);
        EXPECT_EQ(edge.GetColourB(), 0xFFFFFFu);
        EXPECT_EQ(edge.GetBlendType(), 0);
        EXPECT_EQ(edge.GetFlags(), 0);
    }
}
