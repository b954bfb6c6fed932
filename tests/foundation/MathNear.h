/*
 * Compares two values float by float through their bytes and reports the first component outside
 * the tolerance.
 */
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>

// Component-wise comparison of any all-float value type (vectors, quaternions, matrices, poses).
template <class T>
::testing::AssertionResult Near(const T& actual, const T& expected, float tolerance = 1e-5f) {
    constexpr std::size_t count = sizeof(T) / sizeof(float);
    static_assert(sizeof(T) == count * sizeof(float));
    const auto a = std::bit_cast<std::array<float, count>>(actual);
    const auto e = std::bit_cast<std::array<float, count>>(expected);
    for (std::size_t i = 0; i < count; ++i) {
        // Written as a negation so that a NaN difference fails too. Tolerance 0 demands equal
        // values, yet 0 still matches -0.
        if (!(std::fabs(a[i] - e[i]) <= tolerance)) {
            return ::testing::AssertionFailure()
                   << "component " << i << " is " << a[i] << ", expected " << e[i];
        }
    }
    return ::testing::AssertionSuccess();
}
