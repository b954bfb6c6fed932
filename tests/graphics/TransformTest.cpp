/*
 * Checks how four transformation types turn a phase into a pose. A test writes records into a
 * scope image in memory, has Load build them through the resource manager, fetches the objects by
 * entry index and calls Evaluate. The sample data shows where a value came from: x is 7 in the
 * stored pose but runs from 0 to 10 on the path, and the stored heading is 90 degrees while a
 * track starts at 0. The last test feeds in records whose data does not fit, which must leave the
 * slot unbuilt and a reason in the trace.
 */
#include "tests/graphics/VisualFixture.h"

#include "graphics/transform/Transformation.h"
#include "platform/TraceSink.h"
#include "tools/archive/AnimationRecords.h"

#include <gmock/gmock.h>

#include <cmath>

using namespace visuals_test;
using ::testing::HasSubstr;

namespace {

// Sine and cosine of 45 degrees. A quaternion holds half the angle, so this pair in z and w turns
// by 90 degrees.
constexpr float kHalfRoot = 0.70710678f;

// Here m[0] is 0 and m[3] is 1, so Heading gives atan2(1, 0), 90 degrees.
const archive::Pose kStoredPose{{7, 8, 9}, {0, -1, 0, 1, 0, 0, 0, 0, 1}};
const archive::PathData kPath{{{0, 0, 0}, {10, 0, 0}}, false};

// Quarter-turn steps about z: identity, 90 degrees, 180 degrees.
const std::array<float, 4> kRotations[] = {{0, 0, 0, 1}, {0, 0, kHalfRoot, kHalfRoot}, {0, 0, 1, 0}};

// Pairs each rotation with its successor. The count must not exceed 3, because kRotations is
// indexed without a check.
archive::RotationTrackData Track(size_t count, bool looping) {
    archive::RotationTrackData track;
    track.looping = looping;
    for (size_t i = 0; i < count; ++i) {
        // The last key leads back to key 0 on a looping track and to itself otherwise: three keys
        // give 0-1, 1-2, then 2-0 or 2-2.
        const size_t next = i + 1 < count ? i + 1 : (looping ? 0 : i);
        track.keys.push_back(archive::MakeRotationKey(kRotations[i], kRotations[next]));
    }
    return track;
}

// Angle about z of a rotation matrix's first column, in degrees.
float Heading(const ObjectTransform& pose) {
    // For a turn about z these elements are its sine and cosine, and 57.29578 is 180 / pi. A half
    // turn can come out as 180 or -180.
    return std::atan2(pose.rotation.m[3], pose.rotation.m[0]) * 57.29578f;
}

class TransformTest : public VisualFixture {};

} // namespace

TEST_F(TransformTest, EachTypeTakesItsPartsFromItsTrackAndPath) {
    archive::ScopeImageBuilder image(kScopeId);
    const uint16_t fixed = image.AddRecord(TransformationTypeId, archive::TransformationRecord(kStoredPose));
    const uint16_t moving =
        image.AddRecord(TransformPosTypeId, archive::TransformPosRecord(kStoredPose, kPath));
    const uint16_t turning =
        image.AddRecord(TransformRotTypeId, archive::TransformRotRecord(kStoredPose, Track(2, false)));
    const uint16_t both = image.AddRecord(
        TransformRotPosTypeId, archive::TransformRotPosRecord(kStoredPose, Track(2, false), kPath));
    ResourceList& list = Load(image);

    // Position and rotation vary independently. A path puts x at 0.5 * 10 = 5, and a two-key track
    // puts the heading halfway from 0 to 90, at 45; a type without one keeps the stored 7 or 90.
    const struct {
        uint16_t entry;
        int32_t type;
        float x;       // position x at phase 0.5
        float heading; // degrees at phase 0.5
        bool path, track;
    } cases[] = {
        {fixed, 3000, 7.0f, 90.0f, false, false},
        {moving, 3001, 5.0f, 90.0f, true, false},
        {turning, 3002, 7.0f, 45.0f, false, true},
        {both, 3003, 5.0f, 45.0f, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ITransformation* transformation = Entry<ITransformation>(list, c.entry);
        ASSERT_NE(transformation, nullptr);
        EXPECT_EQ(transformation->GetTypeCode(), c.type);
        EXPECT_EQ(transformation->GetPath() != nullptr, c.path);
        EXPECT_EQ(transformation->GetRotationTrack() != nullptr, c.track);
        const ObjectTransform* pose = transformation->Evaluate(0.5f);
        EXPECT_EQ(pose, transformation->GetPose());
        EXPECT_NEAR(pose->position.x, c.x, 1e-4f);
        EXPECT_NEAR(Heading(*pose), c.heading, 0.5f);
    }
}

TEST_F(TransformTest, EvaluatesOnlyWhenThePhaseChanges) {
    archive::ScopeImageBuilder image(kScopeId);
    image.AddRecord(TransformPosTypeId, archive::TransformPosRecord(kStoredPose, kPath));
    ITransformation* transformation = Entry<ITransformation>(Load(image), 0);
    ASSERT_NE(transformation, nullptr);

    // The first evaluation computes even at phase 0, the position of the path's start.
    EXPECT_EQ(transformation->Evaluate(0.0f)->position.x, 0.0f);
    // Plants a value no path point has. If Evaluate recomputed for an unchanged phase, the 123
    // would be overwritten with 0; the new phase 1 does replace it, with the path's end.
    auto* pose = const_cast<ObjectTransform*>(transformation->GetPose());
    pose->position.x = 123.0f;
    EXPECT_EQ(transformation->Evaluate(0.0f)->position.x, 123.0f);
    EXPECT_EQ(transformation->Evaluate(1.0f)->position.x, 10.0f);
}

TEST_F(TransformTest, RotationKeysAtTheEndsOfTheTrack) {
    archive::ScopeImageBuilder image(kScopeId);
    image.AddRecord(TransformRotTypeId, archive::TransformRotRecord(kStoredPose, Track(3, true)));
    image.AddRecord(TransformRotTypeId, archive::TransformRotRecord(kStoredPose, Track(3, false)));
    ResourceList& list = Load(image);
    ITransformation* looping = Entry<ITransformation>(list, 0);
    ITransformation* once = Entry<ITransformation>(list, 1);
    ASSERT_NE(looping, nullptr);
    ASSERT_NE(once, nullptr);

    // A looping track of three keys has three spans, so phase 1 is 3.0 and wraps to key 0, and
    // phase 0.5 is 1.5. Without looping there are two spans and phase 1 is exactly key 2.
    EXPECT_NEAR(Heading(*looping->Evaluate(1.0f)), 0.0f, 0.5f);           // lands on key 0 again
    EXPECT_NEAR(Heading(*looping->Evaluate(0.5f)), 135.0f, 0.5f);         // between keys 1 and 2
    EXPECT_NEAR(std::fabs(Heading(*once->Evaluate(1.0f))), 180.0f, 0.5f); // stays on the last key
}

// An empty track must not disturb the path: the heading stays at the stored 90 while x still moves
// to 0.25 * 10 = 2.5.
TEST_F(TransformTest, TrackWithoutKeysKeepsTheStoredRotation) {
    archive::ScopeImageBuilder image(kScopeId);
    image.AddRecord(TransformRotPosTypeId,
                    archive::TransformRotPosRecord(kStoredPose, archive::RotationTrackData{}, kPath));
    ITransformation* transformation = Entry<ITransformation>(Load(image), 0);
    ASSERT_NE(transformation, nullptr);
    const ObjectTransform* pose = transformation->Evaluate(0.25f);
    EXPECT_NEAR(Heading(*pose), 90.0f, 1e-3f);
    EXPECT_NEAR(pose->position.x, 2.5f, 1e-4f);
}

TEST_F(TransformTest, RecordsThatDoNotFitAreNotBuilt) {
    archive::RecordBuilder shortPose;
    shortPose.U32(0).Zeros(40);
    // Only the fields describing the points are appended, with no points behind them; the track
    // record below does the same for its keys.
    archive::RecordBuilder pathOutside = archive::TransformationRecord(kStoredPose);
    pathOutside.U16(5).U16(0).U32(1000);
    archive::RecordBuilder trackOutside = archive::TransformationRecord(kStoredPose);
    trackOutside.U16(3).U16(0).U32(60);

    const struct {
        const char* name;
        int16_t type;
        // Binding a temporary here is sound only because the table is brace-initialised as an
        // aggregate, which extends the temporary's life to that of the table. A constructor would
        // lose that.
        const archive::RecordBuilder& record;
        const char* reason;
    } cases[] = {
        {"pose cut", TransformationTypeId, shortPose, "transformation record outside"},
        {"no path field", TransformPosTypeId, archive::TransformationRecord(kStoredPose),
         "spline path outside"},
        {"points outside", TransformPosTypeId, pathOutside, "spline path points outside"},
        {"keys outside", TransformRotTypeId, trackOutside, "rotation keys outside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        archive::ScopeImageBuilder image(kScopeId);
        image.AddRecord(c.type, c.record);
        // Must exist before Load, since the reason is traced while the entry is being built.
        platform::TraceCapture trace;
        ResourceList& list = Load(image);
        EXPECT_FALSE(list.GetSlot(0)->IsConstructed());
        EXPECT_THAT(trace.Text(), HasSubstr(std::string("scope 0x0007 entry 0: ") + c.reason));
    }
}
