/*
 * Checks a spline path read in place from an archive record: evaluation, index wrapping,
 * nearest-parameter search and the bounds checks in Bind. The archive writer builds the record,
 * Bind attaches a path to its bytes, and the queries then run on that path. The parameter runs
 * from 0 to 1 over the whole path, with an equal share for each segment. The last test drives a
 * tracker that keeps a parameter for a moving position and searches again when that position
 * changes.
 */
#include "graphics/path/SplinePath.h"
#include "tools/archive/AnimationRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A record holding only the path field and its points, as the archive writer lays it out.
struct StoredPath {
    explicit StoredPath(const archive::PathData& data) {
        archive::RecordBuilder record;
        const size_t field = archive::SplinePathField(record, data);
        archive::SplinePathPoints(record, field, data);
        bytes = record.GetBytes();
        std::string error;
        // A fatal assertion cannot be used in a constructor, so a failed Bind is reported and the
        // test carries on.
        EXPECT_TRUE(SplinePath::Bind(ByteView(bytes.data(), bytes.size()), 0, path, error)) << error;
    }
    // The record is a member so that the bytes handed to Bind live as long as the path.
    std::vector<uint8_t> bytes;
    SplinePath path;
};

void ExpectPoint(const Vector3& actual, float x, float y, float z) {
    EXPECT_NEAR(actual.x, x, 1e-5f);
    EXPECT_NEAR(actual.y, y, 1e-5f);
    EXPECT_NEAR(actual.z, z, 1e-5f);
}

Vector3 PointAt(const SplinePath& path, float t) {
    Vector3 out;
    return path.GetPoint(t, out);
}

// With unit spacing over three segments, x equals 3t, so the expected parameters below are x / 3.
const archive::PathData kLine{{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, false};
const archive::PathData kSquare{{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, true};

} // namespace

TEST(SplinePath, OpenPathOfTwoPointsRunsFromFirstToSecond) {
    StoredPath stored({{{0, 0, 0}, {2, 4, 6}}, false});
    ExpectPoint(PointAt(stored.path, 0.0f), 0, 0, 0);
    ExpectPoint(PointAt(stored.path, 0.5f), 1, 2, 3);
    ExpectPoint(PointAt(stored.path, 1.0f), 2, 4, 6);
}

TEST(SplinePath, PassesThroughEveryPoint) {
    for (const auto* data : {&kLine, &kSquare}) {
        StoredPath stored(*data);
        // A closed path has one more segment, from the last point back to the first. Point 3
        // therefore lies at 3 / 4 on the square but at 3 / 3 on the line.
        const float segments = data->closed ? 4.0f : 3.0f;
        for (size_t i = 0; i < data->points.size(); ++i) {
            SCOPED_TRACE(i);
            const auto& p = data->points[i];
            ExpectPoint(PointAt(stored.path, static_cast<float>(i) / segments), p[0], p[1], p[2]);
        }
    }
}

TEST(SplinePath, ClosedPathEndsWhereItStarts) {
    StoredPath stored(kSquare);
    const Vector3 start = PointAt(stored.path, 0.0f);
    const Vector3 end = PointAt(stored.path, 1.0f);
    ExpectPoint(end, start.x, start.y, start.z);
}

TEST(SplinePath, TangentOfEvenlySpacedLineIsItsSpacing) {
    StoredPath stored(kLine);
    Vector3 tangent;
    // The tangent is measured per segment: over the full parameter range x changes by 3, yet the
    // expected length is 1.
    ExpectPoint(stored.path.GetTangent(0.5f, tangent), 1, 0, 0);
}

TEST(SplinePath, WrapIndexWrapsClosedAndClampsOpenPaths) {
    StoredPath closed(kSquare);
    StoredPath open(kLine);
    const struct {
        int32_t index, closed, open;
    } cases[] = {{-1, 3, 0}, {0, 0, 0}, {3, 3, 3}, {4, 0, 3}, {9, 1, 3}, {-6, 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(closed.path.WrapIndex(c.index), c.closed);
        EXPECT_EQ(open.path.WrapIndex(c.index), c.open);
    }
}

TEST(SplinePath, NearestParameterOnOpenPath) {
    StoredPath stored(kLine);
    // The second value is where the search starts, so these rows make it move in both directions
    // and stop at both ends of the path.
    const struct {
        Vector3 position;
        float start;
        float expected;
    } cases[] = {
        {{1.5f, 1.0f, 0.0f}, 0.0f, 0.5f},         // walked forward
        {{0.5f, -2.0f, 0.0f}, 1.0f, 0.5f / 3.0f}, // walked back from the end
        {{-1.0f, 0.0f, 0.0f}, 0.5f, 0.0f},        // behind the first point
        {{5.0f, 0.0f, 0.0f}, 0.5f, 1.0f},         // ahead of the last point
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_NEAR(stored.path.FindNearestParameter(c.position, c.start), c.expected, 1e-3f);
    }
}

TEST(SplinePath, NearestParameterOnClosedPathWrapsPastTheLastPoint) {
    StoredPath stored(kSquare);
    // Halfway along the closing side, from the last point back to the first.
    const float t = stored.path.FindNearestParameter({0.0f, 2.0f, 0.0f}, 0.5f);
    // The search starts at point 2 and has to pass point 3 into the closing segment, whose middle
    // is 3.5 of 4 segments.
    EXPECT_NEAR(t, 3.5f / 4.0f, 1e-2f);
}

TEST(SplinePath, DegenerateClosedPathSearchEnds) {
    // Coincident points give the search no direction to follow, so only its termination and the
    // range of the result are checked.
    StoredPath stored({{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, true});
    const float t = stored.path.FindNearestParameter({5.0f, 0.0f, 0.0f}, 0.3f);
    EXPECT_GE(t, 0.0f);
    EXPECT_LE(t, 1.0f);
}

TEST(SplinePath, FewerThanTwoPointsStayPut) {
    StoredPath one({{{3, 4, 5}}, false});
    StoredPath none({{}, true});
    // A single point answers with itself and an empty path with the origin; the nearest parameter
    // is 0 for both.
    Vector3 tangent;
    ExpectPoint(PointAt(one.path, 0.7f), 3, 4, 5);
    ExpectPoint(one.path.GetTangent(0.7f, tangent), 0, 0, 0);
    EXPECT_EQ(one.path.FindNearestParameter({9, 9, 9}, 0.5f), 0.0f);
    ExpectPoint(PointAt(none.path, 0.5f), 0, 0, 0);
    EXPECT_EQ(none.path.FindNearestParameter({9, 9, 9}, 0.5f), 0.0f);
}

TEST(SplinePath, BindRefusesPointsOutsideTheRecord) {
    archive::RecordBuilder record;
    const size_t field = archive::SplinePathField(record, kLine);
    archive::SplinePathPoints(record, field, kLine);
    const std::vector<uint8_t> good = record.GetBytes();
    const struct {
        const char* name;
        size_t cut;     // bytes removed from the end
        int32_t offset; // replaces the stored offset unless 0
        size_t fieldOffset;
    } cases[] = {
        {"last point cut", 4, 0, 0},
        {"negative offset", 0, -8, 0},
        {"offset past the end", 0, 1000, 0},
        {"field outside", 0, 0, good.size() - 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cutting four bytes removes one coordinate of the last point, so a partly present point
        // must be refused too.
        std::vector<uint8_t> bytes(good.begin(), good.end() - static_cast<std::ptrdiff_t>(c.cut));
        if (c.offset != 0) {
            // The points' offset is stored four bytes into the field, and the field starts the
            // record.
            std::memcpy(bytes.data() + 4, &c.offset, 4);
        }
        SplinePath path;
        std::string error;
        EXPECT_FALSE(SplinePath::Bind(ByteView(bytes.data(), bytes.size()), c.fieldOffset, path, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(SnapTracker, FollowsThePositionAndSkipsTheSearchWhenItStays) {
    StoredPath stored(kLine);
    CSnapTracker tracker;
    tracker.Init(&stored.path, {1.5f, 0.5f, 0.0f});
    EXPECT_NEAR(tracker.GetParameter(), 0.5f, 1e-3f);

    tracker.SetParameter(0.9f);
    // A search from this position would return about 0.5. Getting exactly 0.9 back proves that the
    // unchanged position skipped it.
    EXPECT_EQ(tracker.Update({1.5f, 0.5f, 0.0f}), 0.9f);

    EXPECT_NEAR(tracker.Update({2.5f, 0.0f, 0.0f}), 2.5f / 3.0f, 1e-3f);
    EXPECT_NEAR(tracker.GetParameter(), 2.5f / 3.0f, 1e-3f);
}
