/*
 * Checks the table that sorts triangles by depth bucket before drawing. Records carry a tag in
 * their first vertex's colour, so the order in which the drain callbacks receive them can be read
 * back. The tests cover bucket growth, refused bucket numbers and drain order.
 */
#include "render_soft/frame/OrderingTable.h"
#include "platform/TraceSink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records tagged by their first vertex's colour.
GT3Primitive TaggedGT3(uint32_t tag) {
    GT3Primitive record{};
    record.vertices[0].colour = tag;
    return record;
}

G3Primitive TaggedG3(uint32_t tag) {
    G3Primitive record{};
    record.vertices[0].colour = tag;
    return record;
}

TEST(OrderingTable, BucketsDoubleTheirRoomAndKeepItWhenEmptied) {
    OrderingTable table;
    std::vector<size_t> capacities;
    for (uint32_t i = 0; i < 3; ++i) {
        table.InsertGT3(10, TaggedGT3(i));
        capacities.push_back(table.GT3Bucket(10).capacity());
    }
    // The capacity is recorded after each insert, so the third record, which no longer fits in 2,
    // gives 4.
    EXPECT_EQ(capacities, (std::vector<size_t>{1, 2, 4}));

    table.DrainFarToNear([](GT3Primitive&) {}, [](const G3Primitive&) {});
    EXPECT_TRUE(table.GT3Bucket(10).empty());
    EXPECT_EQ(table.GT3Bucket(10).capacity(), 4u);
    // Draining kept room for 4, so the fifth record forces the step to 8.
    for (uint32_t i = 0; i < 5; ++i) {
        table.InsertGT3(10, TaggedGT3(i));
    }
    EXPECT_EQ(table.GT3Bucket(10).capacity(), 8u);
}

TEST(OrderingTable, BucketsOutsideTheTableAreRefused) {
    OrderingTable table;
    // Must exist before the refused inserts, whose message it collects.
    platform::TraceCapture trace;
    EXPECT_FALSE(table.InsertGT3(-1, TaggedGT3(1)));
    EXPECT_FALSE(table.InsertGT3(OrderingTable::kBucketCount, TaggedGT3(1)));
    EXPECT_FALSE(table.InsertG3(INT32_MIN, TaggedG3(1)));
    EXPECT_NE(trace.Text().find("bucket 2048 refused"), std::string::npos);
    // The first and last buckets are still valid.
    EXPECT_TRUE(table.InsertGT3(0, TaggedGT3(1)));
    EXPECT_TRUE(table.InsertG3(OrderingTable::kBucketCount - 1, TaggedG3(2)));
}

TEST(OrderingTable, DrainsFarToNearTexturedBeforeUntexturedInSubmissionOrder) {
    OrderingTable table;
    table.InsertG3(10, TaggedG3(1));
    table.InsertGT3(10, TaggedGT3(2));
    table.InsertG3(2000, TaggedG3(3));
    table.InsertGT3(10, TaggedGT3(4));
    table.InsertG3(10, TaggedG3(5));
    table.InsertGT3(0, TaggedGT3(6));
    table.InsertGT3(2047, TaggedGT3(7));

    std::vector<uint32_t> order;
    table.DrainFarToNear([&](GT3Primitive& r) { order.push_back(r.vertices[0].colour); },
                         [&](const G3Primitive& r) { order.push_back(r.vertices[0].colour); });
    // Bucket 2047 gives 7 and bucket 2000 gives 3. Bucket 10 gives its textured 2 and 4, then its
    // untextured 1 and 5, although 1 went in first. Bucket 0 ends with 6.
    EXPECT_EQ(order, (std::vector<uint32_t>{7, 3, 2, 4, 1, 5, 6}));

    order.clear();
    // The first drain emptied the table, so a second one visits nothing.
    table.DrainFarToNear([&](GT3Primitive& r) { order.push_back(r.vertices[0].colour); },
                         [&](const G3Primitive& r) { order.push_back(r.vertices[0].colour); });
    EXPECT_TRUE(order.empty());
}

} // namespace
