/*
 * Checks the vector, scalar and 16-bit integer helpers. Three-component operations sit in tables
 * of function, inputs and expected result, and one loop runs each entry into a separate output and
 * then over its own inputs. The remaining tests fix edge behaviour that callers can depend on:
 * zero length, NaN, signed zero, arguments out of range and integer wraparound.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "foundation/math/Int16Vector3.h"
#include "foundation/math/Scalar.h"
#include "foundation/math/Vector3.h"
#include "tests/foundation/MathNear.h"

namespace {

const Vector3 kA{1.0f, 2.0f, 3.0f};
const Vector3 kB{-4.0f, 0.5f, 2.0f};

// The operation must return a reference to its output argument, since the loop compares that
// address. Expected values belong to kA and kB in that order.
struct BinaryCase {
    const char* name;
    std::function<Vector3&(Vector3&, const Vector3&, const Vector3&)> op;
    Vector3 expected;
};

// Each binary operation gives the same result into a separate output and into either of its inputs.
TEST(MathVector, BinaryOperationsAllowTheOutputToBeAnInput) {
    // The cross product is the entry most easily broken by overlap, because each component needs
    // two components of both inputs: x = 2 * 2 - 3 * 0.5 = 2.5.
    const BinaryCase cases[] = {
        {"Add", Vector3Add, {-3.0f, 2.5f, 5.0f}},
        {"Subtract", Vector3Subtract, {5.0f, 1.5f, 1.0f}},
        {"Cross", Vector3Cross, {2.5f, -14.0f, 8.5f}},
    };
    for (const BinaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3 out{};
        EXPECT_EQ(&c.op(out, kA, kB), &out);
        EXPECT_TRUE(Near(out, c.expected, 0.0f));
        Vector3 a = kA, b = kB;
        c.op(a, a, b);
        EXPECT_TRUE(Near(a, c.expected, 0.0f));
        // Only a was overwritten above, so b still equals kB when it serves as input and output.
        a = kA;
        c.op(b, a, b);
        EXPECT_TRUE(Near(b, c.expected, 0.0f));
    }
}

// The std::function member accepts plain functions as well as the lambdas that bind a scalar.
struct UnaryCase {
    const char* name;
    std::function<Vector3&(Vector3&, const Vector3&)> op;
    Vector3 expected;
};

TEST(MathVector, UnaryOperationsAllowTheOutputToBeTheInput) {
    // Length 5, so normalising gives (0.6, 0, -0.8).
    const Vector3 v{3.0f, 0.0f, -4.0f};
    const UnaryCase cases[] = {
        {"Negate", Vector3Negate, {-3.0f, -0.0f, 4.0f}},
        {"MulScalar",
         [](Vector3& o, const Vector3& x) -> Vector3& { return Vector3MulScalar(o, x, 2.0f); },
         {6.0f, 0.0f, -8.0f}},
        {"ScalarMul",
         [](Vector3& o, const Vector3& x) -> Vector3& { return ScalarMulVector3(o, -0.5f, x); },
         {-1.5f, 0.0f, 2.0f}},
        {"Normalize", Vector3Normalize, {0.6f, 0.0f, -0.8f}},
        {"NormalizedCopy", Vector3NormalizedCopy, {0.6f, 0.0f, -0.8f}},
    };
    for (const UnaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3 out{};
        EXPECT_EQ(&c.op(out, v), &out);
        EXPECT_TRUE(Near(out, c.expected, 1e-6f));
        Vector3 same = v;
        c.op(same, same);
        EXPECT_TRUE(Near(same, c.expected, 1e-6f));
    }
}

TEST(MathVector, InPlaceOperationsChangeTheirFirstArgument) {
    Vector3 v = kA;
    EXPECT_EQ(&Vector3AddInPlace(v, kB), &v);
    EXPECT_TRUE(Near(v, Vector3{-3.0f, 2.5f, 5.0f}, 0.0f));
    Vector3SubtractInPlace(v, kB);
    EXPECT_TRUE(Near(v, kA, 0.0f));
    // Both arguments are the same object, and the result must still be zero in each component.
    Vector3SubtractInPlace(v, v);
    EXPECT_TRUE(Near(v, Vector3{0.0f, 0.0f, 0.0f}, 0.0f));
}

TEST(MathVector, SetDotAndLength) {
    Vector3 v{1.0f, 1.0f, 1.0f};
    EXPECT_TRUE(Near(Vector3SetZero(v), Vector3{0.0f, 0.0f, 0.0f}, 0.0f));
    EXPECT_TRUE(Near(Vector3Set(v, 1.0f, -2.0f, 2.0f), Vector3{1.0f, -2.0f, 2.0f}, 0.0f));
    EXPECT_EQ(Vector3Dot(kA, kB), 3.0f);
    EXPECT_EQ(Vector3LengthSquared(v), 9.0f);
    EXPECT_TRUE(Near(Vector3ScaleInPlace(v, 0.5f), Vector3{0.5f, -1.0f, 1.0f}, 0.0f));
}

// The zero vector yields non-finite components rather than zero or an error, so callers must rule
// out zero length themselves.
TEST(MathVector, NormalizeHasNoZeroGuard) {
    Vector3 out;
    Vector3Normalize(out, {0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(std::isfinite(out.x));
    EXPECT_FALSE(std::isfinite(out.y));
    EXPECT_FALSE(std::isfinite(out.z));
}

TEST(MathVector, Vector2NormalizeUsesTheFlatVector) {
    Vector2 v{-3.0f, 4.0f};
    EXPECT_TRUE(Near(Vector2Normalize(v, v), Vector2{-0.6f, 0.8f}, 1e-6f));
}

// Equality follows float comparison and not the bit pattern: 0 equals -0, NaN differs from itself,
// and the next float after 3 already counts as different.
TEST(MathVector, EqualComparesExactly) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        Vector3 a, b;
        int equal;
    } cases[] = {
        {{1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}, 1},
        {{0.0f, 0.0f, 0.0f}, {-0.0f, -0.0f, -0.0f}, 1},
        {{1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, std::nextafter(3.0f, 4.0f)}, 0},
        {{5.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}, 0},
        {{nan, 0.0f, 0.0f}, {nan, 0.0f, 0.0f}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Vector3Equal(c.a, c.b), c.equal);
        // The two functions return opposite 0 or 1 results, for NaN as well.
        EXPECT_EQ(Vector3NotEqual(c.a, c.b), 1 - c.equal);
    }
}

// The arcsine treats arguments beyond 1 or -1 as the limit and gives a quarter turn, while the
// arccosine does not clamp and returns NaN for 1.5.
TEST(MathScalar, ArcFunctionsGiveTurns) {
    const struct {
        float x, asin;
    } cases[] = {
        {1.0f, 0.25f}, {1.5f, 0.25f}, {-1.0f, -0.25f}, {-2.0f, -0.25f}, {0.5f, 1.0f / 12.0f}, {0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(ASinTurns(c.x), c.asin, 1e-7f) << c.x;
    }
    EXPECT_NEAR(ACosTurns(0.0f), 0.25f, 1e-7f);
    EXPECT_NEAR(ACosTurns(-1.0f), 0.5f, 1e-7f);
    EXPECT_NEAR(ACosTurns(0.5f), 1.0f / 6.0f, 1e-7f);
    EXPECT_TRUE(std::isnan(ACosTurns(1.5f)));
}

TEST(MathScalar, SquareRoots) {
    // Compared with the double root, so a result rounded to float would fail.
    EXPECT_EQ(SquareRoot(2.0f), std::sqrt(2.0));
    EXPECT_EQ(SquareRootInt(49), 7.0);
    EXPECT_TRUE(std::isnan(SquareRootInt(-4)));
    // The root is rounded down. 65535 squared is 4294836225, so one less gives 65534, and the
    // largest 32-bit value still gives 65535.
    const struct {
        uint32_t n, root;
    } cases[] = {
        {0u, 0u},
        {1u, 1u},
        {15u, 3u},
        {16u, 4u},
        {4294836224u, 65534u},
        {4294836225u, 65535u},
        {4294967295u, 65535u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IntSqrt(c.n), c.root) << c.n;
    }
}

// 32767 + 1 wraps to -32768, and -32768 - 1 wraps to 32767.
TEST(MathInt16Vector, SumsAndDifferencesWrapToSixteenBits) {
    const Int16Vector3 a{32767, -32768, 100};
    const Int16Vector3 b{1, -1, -300};
    Int16Vector3 narrow;
    Int16Vector3Add(narrow, a, b);
    EXPECT_EQ(narrow.x, -32768);
    EXPECT_EQ(narrow.y, 32767);
    EXPECT_EQ(narrow.z, -200);
    Int16Vector3Subtract(narrow, b, a);
    EXPECT_EQ(narrow.x, -32766);
    EXPECT_EQ(narrow.y, 32767);
    EXPECT_EQ(narrow.z, -400);

    Int32Vector3 wide;
    // The wide output does not widen the arithmetic: sums are still cut to sixteen bits and then
    // sign-extended, so x is -32768 and not 32768.
    Int16Vector3AddWide(wide, a, b);
    EXPECT_EQ(wide.x, -32768);
    EXPECT_EQ(wide.y, 32767);
    EXPECT_EQ(wide.z, -200);
    Int16Vector3SubtractWide(wide, a, b);
    EXPECT_EQ(wide.x, 32766);
    EXPECT_EQ(wide.y, -32767);
    EXPECT_EQ(wide.z, 400);
}

// The upper halves are ignored and the low halves read as signed: 0x7FFFFFFF counts as -1 and
// 0x10000 as 0. In x, 0x7FFF + 1 wraps to -32768.
TEST(MathInt16Vector, Int32OperandsUseOnlyTheirLowSixteenBits) {
    const Int32Vector3 a{0x12347FFF, -1, 0x7FFFFFFF};
    const Int32Vector3 b{0x00010001, 0x10000, static_cast<int32_t>(0x80000001u)};
    Int32Vector3 out;
    Int32Vector3AddLow16(out, a, b);
    EXPECT_EQ(out.x, -32768);
    EXPECT_EQ(out.y, -1);
    EXPECT_EQ(out.z, 0);
    Int32Vector3SubtractLow16(out, a, b);
    EXPECT_EQ(out.x, 0x7FFE);
    EXPECT_EQ(out.y, -1);
    EXPECT_EQ(out.z, -2);
}

} // namespace
