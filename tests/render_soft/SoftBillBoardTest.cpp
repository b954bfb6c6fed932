/*
 * Checks how SubmitBillboards turns one BillboardQuad into two GT3 records in the frame's ordering
 * table, and which quads it refuses. Each case builds its own FrameFixture, so a bucket holds
 * nothing but the records of the quad just submitted. The tests read the table straight after the
 * submission, with neither Init nor Present called, because Present would empty the buckets. Quad
 * supplies the input, and FilledBucket and SameVertex read the result back.
 */
#include "platform/TraceSink.h"
#include "tests/render_soft/FrameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

using frametest::FrameFixture;

// The corners run bottom left, top left, bottom right, top right, each as three colour bytes, a
// fourth byte, then x and y. The uneven colours show both a swapped corner and a lost low bit.
BillboardQuad Quad(float depth, uint16_t blend = 0, uint16_t textureId = 3) {
    BillboardQuad quad{};
    quad.corners[0] = {255, 130, 7, 0, 10.0f, 50.0f};
    quad.corners[1] = {16, 32, 64, 0, 10.0f, 20.0f};
    quad.corners[2] = {1, 2, 3, 0, 40.0f, 50.0f};
    quad.corners[3] = {200, 100, 50, 0, 40.0f, 20.0f};
    quad.depth = depth;
    quad.textureId = textureId;
    quad.blend = blend;
    return quad;
}

// The bucket that holds the frame's GT3 records, if exactly one does.
std::optional<int32_t> FilledBucket(CSoftFrame& frame) {
    std::optional<int32_t> filled;
    for (int32_t b = 0; b < OrderingTable::kBucketCount; ++b) {
        if (!frame.GetOrderingTable().GT3Bucket(b).empty()) {
            if (filled) {
                // No filled bucket and several filled buckets both give an empty optional, which
                // compares unequal to any bucket number.
                return std::nullopt;
            }
            filled = b;
        }
    }
    return filled;
}

bool SameVertex(const GT3Vertex& a, const GT3Vertex& b) {
    return a.x == b.x && a.y == b.y && a.colour == b.colour && a.u == b.u && a.v == b.v;
}

TEST(BillBoard, AQuadBecomesTwoDoubleSidedTrianglesOverItsCorners) {
    FrameFixture f;
    const BillboardQuad quad = Quad(100.0f, 1);
    f.frame->SubmitBillboards(&quad);
    const std::vector<GT3Primitive>& bucket = f.frame->GetOrderingTable().GT3Bucket(6);
    ASSERT_EQ(bucket.size(), 2u);
    const GT3Vertex topLeft{10, 20, 0x102040, 0, 0};
    const GT3Vertex bottomRight{40, 50, 0x000000, 255, 255};
    // Each colour byte loses its low three bits: 255, 130, 7 is F8, 80, 00 in hex. The texture
    // position comes from the corner's place in the quad, 0 or 255 on each axis.
    const GT3Vertex bottomLeft{10, 50, 0xF88000, 0, 255};
    const GT3Vertex topRight{40, 20, 0xC86030, 255, 0};
    const GT3Vertex first[3] = {topLeft, bottomRight, bottomLeft};
    const GT3Vertex second[3] = {topLeft, topRight, bottomRight};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(SameVertex(bucket[0].vertices[i], first[i])) << i;
        EXPECT_TRUE(SameVertex(bucket[1].vertices[i], second[i])) << i;
    }
    for (const GT3Primitive& record : bucket) {
        EXPECT_EQ(record.textureId, 3);
        EXPECT_EQ(record.blendMode, BlendMode::Subtract);
        EXPECT_EQ(record.doubleSided, 1);
    }
}

// The expected buckets fit sixteen depth units each: 100 / 16 = 6.25 gives 6, and 32767 / 16 gives
// 2047. Depths beyond either end, infinities included, are clamped to bucket 0 or 2047.
TEST(BillBoard, TheDepthPicksTheBucketAndNeverDropsTheQuad) {
    const float infinity = std::numeric_limits<float>::infinity();
    const struct {
        float depth;
        int32_t bucket;
    } cases[] = {{-5.0f, 0},       {100.0f, 6},      {32767.0f, 2047},
                 {40000.0f, 2047}, {infinity, 2047}, {-infinity, 0}};
    for (const auto& c : cases) {
        FrameFixture f;
        const BillboardQuad quad = Quad(c.depth);
        f.frame->SubmitBillboards(&quad);
        EXPECT_EQ(FilledBucket(*f.frame), c.bucket) << c.depth;
    }
}

TEST(BillBoard, TheBlendSelectorIsTurnedIntoTheBlendMode) {
    const struct {
        uint16_t blend;
        BlendMode mode;
    } cases[] = {{0, BlendMode::Opaque},
                 {1, BlendMode::Subtract},
                 {2, BlendMode::Add},
                 {3, BlendMode::Half},
                 {5, static_cast<BlendMode>(0xFFFE)}};
    for (const auto& c : cases) {
        FrameFixture f;
        const BillboardQuad quad = Quad(0.0f, c.blend);
        f.frame->SubmitBillboards(&quad);
        // Depth 0 puts the records in bucket 0. Selector 5 has no named mode, yet its quad is
        // still inserted and carries the raw value 0xFFFE.
        EXPECT_EQ(f.frame->GetOrderingTable().GT3Bucket(0).at(0).blendMode, c.mode) << c.blend;
    }
}

TEST(BillBoard, CornersAreScaledToTheFrameBufferOfTheBuild) {
    const struct {
        SoftFrameSize size;
        float x, y;
        int32_t expectX, expectY;
    } cases[] = {
        {SoftFrameSize::Size640x240, 101.7f, 57.9f, 101, 28},
        {SoftFrameSize::Size320x240, 101.7f, 57.9f, 50, 28},
        {SoftFrameSize::Size640x480, 101.7f, 57.9f, 101, 57},
        {SoftFrameSize::Size320x240, -3.5f, -3.5f, -2, -2},
        {SoftFrameSize::Size640x480, 3e9f, -3e9f, INT32_MAX, INT32_MIN},
    };
    for (const auto& c : cases) {
        FrameFixture f(c.size);
        BillboardQuad quad = Quad(0.0f);
        quad.corners[1].x = c.x;
        quad.corners[1].y = c.y;
        f.frame->SubmitBillboards(&quad);
        const GT3Vertex& topLeft = f.frame->GetOrderingTable().GT3Bucket(0).at(0).vertices[0];
        EXPECT_EQ(topLeft.x, c.expectX) << c.x;
        EXPECT_EQ(topLeft.y, c.expectY) << c.y;
    }
}

TEST(BillBoard, QuadsWithoutATextureRowOrWithUnreadableCoordinatesAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    BillboardQuad badTexture = Quad(10.0f, 0, 1024);
    BillboardQuad badDepth = Quad(nan);
    BillboardQuad badCorner = Quad(10.0f);
    // A single NaN in one corner is enough to refuse the whole quad, so neither triangle may reach
    // the table.
    badCorner.corners[3].y = nan;
    for (const BillboardQuad* quad : {&badTexture, &badDepth, &badCorner}) {
        FrameFixture f;
        platform::TraceCapture trace;
        f.frame->SubmitBillboards(quad);
        EXPECT_FALSE(FilledBucket(*f.frame).has_value());
        EXPECT_NE(trace.Text().find("refused"), std::string::npos);
    }
    FrameFixture f;
    f.frame->SubmitBillboards(nullptr);
    EXPECT_FALSE(FilledBucket(*f.frame).has_value());
}

} // namespace
