/*
 * Pins two generators to fixed sequences and ranges. Both keep state between calls, so a test
 * seeds or resets before it relies on particular values.
 */
#include "foundation/util/Rand15.h"
#include "graphics/effects/ParticleRandom.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Rand15, StartsLikeTheCLibraryAfterSeedOneAndStaysIn15Bits) {
    Rand15Seed(1);
    EXPECT_EQ(Rand15(), 16838); // the C standard's portable generator from seed 1
    std::vector<int32_t> first;
    for (int i = 0; i < 1000; ++i) {
        const int32_t value = Rand15();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, kRand15Max);
        first.push_back(value);
    }
    Rand15Seed(1);
    Rand15();
    for (int32_t value : first) {
        ASSERT_EQ(Rand15(), value);
    }
}

TEST(ParticleRandom, StepsTheSharedStateFromItsStartValue) {
    ResetParticleRandom();
    // 0x026065CA stepped by state + rotl(state, state & 31) + 3, low 12 bits.
    EXPECT_EQ(ParticleRandom(), 3542u);
    // The full 32-bit state carries over, not only the 12 bits returned. The first step rotates by
    // 0xCA & 31 = 10 and gives 0x83F78DD6, whose low bits 0xDD6 are 3542.
    EXPECT_EQ(ParticleRandom(), 3004u);
    EXPECT_EQ(ParticleRandom(), 1146u);
    ResetParticleRandom();
    EXPECT_EQ(ParticleRandom(), 3542u);
}

TEST(ParticleRandom, SpreadStaysWithinBasePlusOrMinusSpread) {
    ResetParticleRandom();
    for (int i = 0; i < 2000; ++i) {
        const float value = ParticleSpread(10.0f, 2.0f);
        ASSERT_GE(value, 8.0f);
        ASSERT_LT(value, 12.0f);
    }
}
