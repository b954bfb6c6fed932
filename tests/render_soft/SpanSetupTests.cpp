/*
 * Sets the fast routes of the span code against plain reference calculations: table division
 * against the built-in operator, the clamp-free test against a pixel-by-pixel walk, and the vector
 * kernels against the scalar one. The last draws the same random spans into two frame buffers and
 * compares them whole after each span, so pixels build up from one span to the next. The random
 * generators have fixed seeds, so a failure repeats on the next run.
 */
#include "RasterFixture.h"

#include "render_soft/raster/Reciprocals.h"
#include "render_soft/raster/SpanSetup.h"
#include "render_soft/raster/Spans.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace rastertest;

namespace {

// The divisions of the edge and span set-up: the reciprocal table gives the built-in quotient.
TEST(SpanSetup, DivisionByTableMatchesTheBuiltInDivision) {
    // Both signs appear, with values at the edges of 16, 32, 48 and 52 bits. The lowest is
    // INT64_MIN + 1, whose negation still fits in 64 bits.
    const int64_t numerators[] = {0,
                                  1,
                                  -1,
                                  65535,
                                  -65536,
                                  0xFFFFFFFF,
                                  (int64_t{1} << 48) - 1,
                                  -(int64_t{1} << 48),
                                  (int64_t{1} << 52) - 1,
                                  -((int64_t{1} << 52) - 1),
                                  int64_t{1} << 52,
                                  INT64_MIN + 1,
                                  INT64_MAX};
    for (int64_t d = 1; d < kReciprocalCount + 4; ++d) {
        for (int64_t a : numerators) {
            ASSERT_EQ(DivideTowardZero(a, d), a / d) << a << " / " << d;
        }
        for (int64_t q : {int64_t{1}, int64_t{7}, int64_t{1} << 40}) {
            // One below, at and one above a multiple of d, where an error of one in the quotient
            // shows: for d = 7 and q = 7, the numerators 48, 49 and 50 give 6, 7 and 7.
            for (int64_t r : {int64_t{-1}, int64_t{0}, int64_t{1}}) {
                const int64_t a = q * d + r;
                ASSERT_EQ(DivideTowardZero(a, d), a / d) << a << " / " << d;
                // The minus binds before the division, so this expects rounding towards zero: -48
                // / 7 is -6, not -7.
                ASSERT_EQ(DivideTowardZero(-a, d), -a / d) << -a << " / " << d;
            }
        }
    }
    std::mt19937_64 rng(3);
    for (int i = 0; i < 200000; ++i) {
        const auto a = static_cast<int64_t>(rng()) >> (rng() % 20);
        const auto d = static_cast<int64_t>(rng() % 1100) + 1;
        ASSERT_EQ(DivideTowardZero(a, d), a / d) << a << " / " << d;
    }
}

// The clamp-free texel walk is taken only when no pixel's coordinate would have been clamped.
TEST(SpanSetup, ClampFreeWalksNeverPassTheTexture) {
    // Positions wrap at 32 bits, so a step down is a large unsigned step, and a walk that falls
    // below 0 lands near 2^32 and fails the smaller limits. The position after the last pixel is
    // not tested.
    const auto brute = [](uint32_t start, uint32_t step, int32_t count, uint64_t limit) {
        uint32_t position = start;
        for (int32_t k = 0; k < count; ++k) {
            if (position >= limit) {
                return false;
            }
            position += step;
        }
        return true;
    };
    // 512 << 23 is exactly 2^32, so no 32-bit position reaches the last three limits; 64 bits are
    // needed to hold them.
    const uint64_t limits[] = {uint64_t{1} << 23,   uint64_t{64} << 23,   uint64_t{300} << 23,
                               uint64_t{512} << 23, uint64_t{1000} << 23, uint64_t{1} << 33};
    std::mt19937 rng(11);
    for (int i = 0; i < 100000; ++i) {
        const uint64_t limit = limits[rng() % std::size(limits)];
        const auto count = static_cast<int32_t>(rng() % 640) + 1;
        uint32_t start = static_cast<uint32_t>(rng());
        uint32_t step = static_cast<uint32_t>(rng());
        switch (rng() % 4) {
        case 0: // ending exactly at the last coordinate inside, or one past it
            start = static_cast<uint32_t>(rng() % std::min<uint64_t>(limit, 1u << 31));
            step = static_cast<uint32_t>(static_cast<int32_t>(rng() % 4096) - 2048);
            break;
        case 1: // a small step down towards 0
            start = static_cast<uint32_t>(rng() % (64u << 23));
            // In the longest run, 639 steps of up to 1048575 come to about 670 million, more than
            // the highest start (just under 64 << 23, about 537 million), so a walk can cross 0.
            step = static_cast<uint32_t>(-static_cast<int32_t>(rng() % (1u << 20)));
            break;
        case 2: // a small step up towards the edge
            start = static_cast<uint32_t>(rng() % (64u << 23));
            step = static_cast<uint32_t>(rng() % (1u << 20));
            break;
        default:
            break;
        }
        // Equality checks both directions: refusing a run that fits fails just as accepting one
        // that leaves.
        ASSERT_EQ(raster::StaysBelow(start, step, count, limit), brute(start, step, count, limit))
            << start << " + k " << step << ", " << count << " pixels, limit " << limit;
    }
}

// Textures too wide for the vector texel walk take the walk one texel at a time, with the same pixels.
using SpanSetupPaths = VectorPathTest;

TEST_P(SpanSetupPaths, SpansOverVeryWideTexturesMatchScalar) {
    std::mt19937 rng(17);
    const TextureEntry wide =
        MakeTexture(40000, 2, [&](int, int) { return static_cast<uint16_t>(rng() % 3 == 0 ? 0 : rng()); });
    std::vector<uint16_t> pixels[2];
    SoftRasterState states[2];
    for (int i = 0; i < 2; ++i) {
        pixels[i].assign(640 * 480, 0x1234);
        states[i].frameBuffer = pixels[i].data();
        states[i].kernels = &KernelsFor(i == 0 ? SpanPath::Scalar : GetParam());
        states[i].texture = &wide;
    }
    for (int i = 0; i < 2000; ++i) {
        // Spans start from -30 to 669 and are 1 to 100 wide, so they can hang over an edge of the
        // 640-pixel row or lie wholly outside it.
        const int64_t left = static_cast<int64_t>(rng() % 700) - 30;
        const int64_t width = static_cast<int64_t>(rng() % 100) + 1;
        const uint32_t u[2] = {static_cast<uint32_t>(rng()), static_cast<uint32_t>(rng())};
        const uint32_t v[2] = {static_cast<uint32_t>(rng() % (3u << 23)),
                               static_cast<uint32_t>(rng() % (3u << 23))};
        const int row = static_cast<int>(rng() % 480);
        const SpanRoutine span = i % 2 == 0 ? &SpanGT3Keyed : &SpanGT3PerTexel;
        // The random values are drawn before this loop so that both states get the same span.
        for (SoftRasterState& state : states) {
            state.edgeA = {};
            state.edgeB = {};
            state.edgeA.x = left * 65536;
            state.edgeB.x = (left + width) * 65536;
            state.edgeA.red = state.edgeA.green = state.edgeA.blue = 0xF800;
            state.edgeB.red = state.edgeB.green = state.edgeB.blue = 0x7000;
            state.edgeA.u = u[0];
            state.edgeB.u = u[1];
            state.edgeA.v = v[0];
            state.edgeB.v = v[1];
            state.row = row;
            span(state);
        }
        // Comparing the whole buffers also catches a pixel written outside the span's own row.
        ASSERT_EQ(pixels[0], pixels[1]) << "span " << i << " width " << width << " left " << left;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, SpanSetupPaths, ::testing::ValuesIn(kVectorPaths),
                         [](const auto& info) { return SpanPathName(info.param); });

} // namespace
