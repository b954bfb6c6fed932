/*
 * Checks how a ramp turns elapsed time into a phase and what it does when the phase leaves 0 to 1.
 * Advance adds dt divided by the duration, folds the result by mode and returns the excess in time
 * units, not phase units. Init, SetDuration and loading from stored bytes normalise the phase,
 * while SetPhase stores it raw, which the tests use to create an out-of-range start. The table
 * cases cover single steps; the later tests cover sequences of calls and stored records.
 */
#include "graphics/PhaseRamp.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

constexpr float kNear = 1e-5f;

struct AdvanceCase {
    const char* name;
    float duration;
    float phase;
    int32_t mode;
    float dt;
    float phaseAfter;
    float returned;
    int32_t overflowed;
};

// First row: 0.9 + 0.4 / 2 = 1.1, which wraps to 0.1, and the excess 0.1 times the duration 2
// returns 0.2. Going backwards, 0.1 - 0.25 = -0.15 wraps to 0.85 and returns -0.3. A phase of
// exactly 1 still counts as inside.
const AdvanceCase kAdvanceCases[] = {
    {"WrapsPastTheEnd", 2.0f, 0.9f, 0, 0.4f, 0.1f, 0.2f, 1},
    {"ClampsAtTheEnd", 2.0f, 0.9f, 1, 0.4f, 1.0f, 0.2f, 1},
    {"WrapsBeforeTheStart", 2.0f, 0.1f, 0, -0.5f, 0.85f, -0.3f, 1},
    {"ClampsAtTheStart", 2.0f, 0.1f, 1, -0.5f, 0.0f, -0.3f, 1},
    {"StaysInside", 2.0f, 0.2f, 0, 0.4f, 0.4f, 0.0f, 0},
    {"ReachesOneExactly", 1.0f, 0.5f, 0, 0.5f, 1.0f, 0.0f, 0},
    {"FoldsSeveralCycles", 1.0f, 0.2f, 0, 3.5f, 0.7f, 2.7f, 1},
    {"OtherModesLeaveThePhaseUnfolded", 2.0f, 0.9f, 2, 0.4f, 1.1f, 0.2f, 1},
    {"ZeroDurationNeverMoves", 0.0f, 0.5f, 0, 1.0f, 0.5f, 0.0f, 0},
    {"NegativeDurationNeverMoves", -3.0f, 0.5f, 1, 1.0f, 0.5f, 0.0f, 0},
};

class PhaseRampAdvance : public ::testing::TestWithParam<AdvanceCase> {};

TEST_P(PhaseRampAdvance, MovesFoldsAndReportsTheOverflow) {
    const AdvanceCase& c = GetParam();
    CPhaseRamp ramp;
    ramp.Init(c.duration, c.phase);
    ramp.SetMode(c.mode);
    EXPECT_NEAR(ramp.Advance(c.dt), c.returned, kNear);
    EXPECT_NEAR(ramp.GetPhase(), c.phaseAfter, kNear);
    EXPECT_EQ(ramp.HasOverflowed(), c.overflowed);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(PhaseRamp, PhaseRampAdvance, ::testing::ValuesIn(kAdvanceCases),
                         [](const auto& info) { return info.param.name; });

TEST(PhaseRamp, ClampedRampReportsEveryFurtherAdvance) {
    CPhaseRamp ramp;
    ramp.Init(2.0f, 0.9f);
    ramp.SetMode(1);
    EXPECT_NEAR(ramp.Advance(0.4f), 0.2f, kNear);
    // The phase was held at 1.0, so this step reaches 1.2 and the excess 0.2 * 2 returns 0.4;
    // earlier excess is not added.
    EXPECT_NEAR(ramp.Advance(0.4f), 0.4f, kNear);
    EXPECT_EQ(ramp.GetPhase(), 1.0f);
    EXPECT_EQ(ramp.HasOverflowed(), 1);
}

TEST(PhaseRamp, ZeroStepClearsTheOverflowWithoutNormalising) {
    CPhaseRamp ramp;
    ramp.Init(2.0f, 0.9f);
    ramp.Advance(0.4f);
    ramp.SetPhase(1.5f);
    EXPECT_EQ(ramp.Advance(0.0f), 0.0f);
    EXPECT_EQ(ramp.HasOverflowed(), 0);
    EXPECT_EQ(ramp.GetPhase(), 1.5f);
}

TEST(PhaseRamp, InitNormalisesAndClearsTheOverflow) {
    CPhaseRamp ramp;
    ramp.Init(2.0f, 1.0f);
    EXPECT_EQ(ramp.GetPhase(), 1.0f);
    EXPECT_EQ(ramp.HasOverflowed(), 0);
    ramp.Init(2.0f, 1.25f);
    EXPECT_NEAR(ramp.GetPhase(), 0.25f, kNear);
    EXPECT_EQ(ramp.HasOverflowed(), 0);
}

TEST(PhaseRamp, SetDurationKeepsThePhaseAndRenormalises) {
    CPhaseRamp ramp;
    ramp.Init(2.0f, 0.5f);
    ramp.SetPhase(1.5f);
    // The raw 1.5 wraps to 0.5 here. The next step of 1.0 then adds 1 / 4, which shows the new
    // duration in use.
    ramp.SetDuration(4.0f);
    EXPECT_NEAR(ramp.GetPhase(), 0.5f, kNear);
    EXPECT_NEAR(ramp.Advance(1.0f), 0.0f, kNear);
    EXPECT_NEAR(ramp.GetPhase(), 0.75f, kNear);
}

// Stored layout: duration, inverse duration, mode, phase, overflow.
std::array<uint8_t, kPhaseRampRecordSize> StoredRamp(float duration, float inverse, int32_t mode, float phase,
                                                     float overflow) {
    std::array<uint8_t, kPhaseRampRecordSize> bytes{};
    std::memcpy(&bytes[0], &duration, 4);
    std::memcpy(&bytes[4], &inverse, 4);
    std::memcpy(&bytes[8], &mode, 4);
    std::memcpy(&bytes[12], &phase, 4);
    std::memcpy(&bytes[16], &overflow, 4);
    return bytes;
}

TEST(PhaseRamp, StoredRampIsNormalisedByItsModeThenWraps) {
    // The inverse 99 contradicts the duration 2 on purpose: had it been used, a step of 0.4 would
    // add 39.6 instead of 0.2.
    const auto bytes = StoredRamp(2.0f, 99.0f, 1, 1.5f, 0.0f);
    CPhaseRamp ramp(ByteView(bytes.data(), bytes.size()));
    EXPECT_EQ(ramp.GetPhase(), 1.0f);
    EXPECT_EQ(ramp.HasOverflowed(), 1);
    // The stored inverse duration is recomputed, and the ramp now wraps.
    EXPECT_NEAR(ramp.Advance(0.4f), 0.4f, kNear);
    EXPECT_NEAR(ramp.GetPhase(), 0.2f, kNear);
}

TEST(PhaseRamp, StoredRampKeepsItsOverflow) {
    const auto bytes = StoredRamp(2.0f, 0.0f, 0, 0.5f, 0.25f);
    CPhaseRamp ramp(ByteView(bytes.data(), bytes.size()));
    EXPECT_EQ(ramp.GetPhase(), 0.5f);
    EXPECT_EQ(ramp.HasOverflowed(), 1);
}

TEST(PhaseRamp, ShortStoredRampReadsMissingFieldsAsZero) {
    const auto bytes = StoredRamp(2.0f, 0.0f, 0, 0.5f, 0.25f);
    // Twelve bytes end just before the phase, so the 0.5 and 0.25 written above must not be seen.
    CPhaseRamp ramp(ByteView(bytes.data(), 12));
    EXPECT_EQ(ramp.GetPhase(), 0.0f);
    EXPECT_EQ(ramp.HasOverflowed(), 0);
}

} // namespace
