/*
 * Builds small resource images of animated float, integer and bool records, loads them through the
 * fixture and samples the resulting objects at chosen times. Floats are interpolated between keys,
 * while integers and bools step from key to key, so the two kinds are checked against separate
 * expectations. Each object is fetched from the loaded list by its index, which follows the order
 * in which records were added. The last test feeds malformed records and expects an unconstructed
 * slot and a trace message.
 */
#include "tests/graphics/VisualFixture.h"

#include "graphics/transform/AnimatedValue.h"
#include "platform/TraceSink.h"
#include "tools/archive/AnimationRecords.h"

#include <gmock/gmock.h>

using namespace visuals_test;

namespace {

class AnimatedValueTest : public VisualFixture {};

} // namespace

TEST_F(AnimatedValueTest, FloatsRampFromZeroAndHoldTheLastKey) {
    archive::ScopeImageBuilder image(kScopeId);
    image.AddRecord(AnimatedFloatTypeId, archive::AnimatedFloatRecord({{0.5f, 10.0f}, {1.0f, 20.0f}}, 1.0f));
    image.AddRecord(AnimatedDoubleTypeId, archive::AnimatedFloatRecord({{0.5f, 10.0f}, {1.0f, 20.0f}}, 2.0f));
    ResourceList& list = Load(image);
    IAnimatedFloat* single = Entry<IAnimatedFloat>(list, 0);
    IAnimatedFloat* scaled = Entry<IAnimatedFloat>(list, 1);
    ASSERT_NE(single, nullptr);
    ASSERT_NE(scaled, nullptr);

    // The ramp starts at value 0 at time 0, so 0.25 is halfway to the first key and gives 5; 0.75
    // lies halfway between 10 and 20 and gives 15. Times before 0 give 0.
    const struct {
        float time, value;
    } cases[] = {{0.25f, 5.0f}, {0.75f, 15.0f}, {1.5f, 20.0f}, {-1.0f, 0.0f}, {0.5f, 10.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_FLOAT_EQ(single->Evaluate(c.time), c.value);
        // The record's last argument multiplies the interpolated value, so the same keys give 10
        // at time 0.25.
        EXPECT_FLOAT_EQ(scaled->Evaluate(c.time), 2.0f * c.value);
    }
}

TEST_F(AnimatedValueTest, IntegersAndBoolsStepToTheLastKeyReached) {
    archive::ScopeImageBuilder image(kScopeId);
    image.AddRecord(AnimatedIntegerTypeId, archive::AnimatedIntegerRecord({{0.0f, 2}, {0.5f, 7}}, 1.5f));
    image.AddRecord(AnimatedIntegerTypeId, archive::AnimatedIntegerRecord({{0.2f, 4}}, 1.0f));
    image.AddRecord(AnimatedBoolTypeId, archive::AnimatedBoolRecord({{0.3f, 0}, {0.8f, 1}}));
    ResourceList& list = Load(image);
    IAnimatedInteger* integer = Entry<IAnimatedInteger>(list, 0);
    IAnimatedInteger* late = Entry<IAnimatedInteger>(list, 1);
    IAnimatedBool* flag = Entry<IAnimatedBool>(list, 2);
    ASSERT_NE(integer, nullptr);
    ASSERT_NE(late, nullptr);
    ASSERT_NE(flag, nullptr);

    // The key value is scaled and then truncated: 2 x 1.5 = 3 here, and 7 x 1.5 = 10.5 becomes 10
    // once the key at 0.5 is reached.
    EXPECT_EQ(integer->Evaluate(0.4f), 3);
    EXPECT_EQ(integer->Evaluate(0.5f), 10);
    EXPECT_EQ(integer->Evaluate(7.0f), 10); // not clamped, the last key holds
    // Before its first key an integer is 0, whereas a bool is 1.
    EXPECT_EQ(late->Evaluate(0.1f), 0);
    EXPECT_EQ(flag->Evaluate(0.2f), 1);
    EXPECT_EQ(flag->Evaluate(0.3f), 0);
    EXPECT_EQ(flag->Evaluate(0.9f), 1);
}

TEST_F(AnimatedValueTest, ValuesWithoutKeys) {
    archive::ScopeImageBuilder image(kScopeId);
    image.AddRecord(AnimatedFloatTypeId, archive::AnimatedFloatRecord({}, 3.0f));
    image.AddRecord(AnimatedIntegerTypeId, archive::AnimatedIntegerRecord({}, 3.0f));
    image.AddRecord(AnimatedBoolTypeId, archive::AnimatedBoolRecord({}));
    ResourceList& list = Load(image);
    ASSERT_NE(Entry<IAnimatedFloat>(list, 0), nullptr);
    // Without keys the value equals the one before a first key, and the factor 3 has nothing to
    // scale.
    EXPECT_EQ(Entry<IAnimatedFloat>(list, 0)->Evaluate(0.5f), 0.0f);
    EXPECT_EQ(Entry<IAnimatedInteger>(list, 1)->Evaluate(0.5f), 0);
    EXPECT_EQ(Entry<IAnimatedBool>(list, 2)->Evaluate(0.5f), 1);
}

TEST_F(AnimatedValueTest, KeysOutsideTheImageAreRefused) {
    archive::RecordBuilder tooMany;
    // Declares 500 keys but supplies just three floats after the header.
    tooMany.U32(0).U32(16 | 500u << 16).I32(500).F32(1.0f).F32(0.0f).F32(1.0f);
    archive::RecordBuilder cutBool;
    cutBool.U32(0).U32(0);
    for (const auto* record : {&tooMany, &cutBool}) {
        archive::ScopeImageBuilder image(kScopeId);
        image.AddRecord(record == &tooMany ? AnimatedFloatTypeId : AnimatedBoolTypeId, *record);
        // The capture has to exist before the load, since the refusal is reported while the list
        // is being built.
        platform::TraceCapture trace;
        ResourceList& list = Load(image);
        EXPECT_FALSE(list.GetSlot(0)->IsConstructed());
        EXPECT_THAT(trace.Text(), ::testing::HasSubstr("animated value"));
    }
}
