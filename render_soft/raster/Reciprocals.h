#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Division by small divisors through a table of reciprocals: one multiply instead of a 64-bit divide on the
// set-up paths of edges and spans.

inline constexpr int64_t kReciprocalCount = 1024;

// Entry d is ceil(2^63 / d); entry 0 is unused.
inline constexpr std::array<uint64_t, kReciprocalCount> kReciprocals = [] {
    std::array<uint64_t, kReciprocalCount> table{};
    for (uint64_t d = 1; d < static_cast<uint64_t>(kReciprocalCount); ++d) {
        table[d] = ((uint64_t{1} << 63) + d - 1) / d;
    }
    return table;
}();

// a / d rounded toward zero, for d > 0: the same value as the built-in division. With m = ceil(2^63 / d) =
// (2^63 + e) / d and 0 <= e < d, floor(|a| m / 2^63) is exact while |a| e < 2^63, which |a| < 2^52 and
// d < 2^10 ensure; other operands take the divide.
// The sign is applied with a mask rather than a branch: slopes of either sign come in no predictable order.
inline int64_t DivideTowardZero(int64_t a, int64_t d) {
    const uint64_t sign = a < 0 ? ~uint64_t{0} : 0;
    const uint64_t magnitude = (static_cast<uint64_t>(a) ^ sign) - sign;
    if (d >= kReciprocalCount || magnitude >= (uint64_t{1} << 52)) {
        return a / d;
    }
    const auto quotient = static_cast<uint64_t>(
        (static_cast<unsigned __int128>(magnitude) * kReciprocals[static_cast<size_t>(d)]) >> 63);
    return static_cast<int64_t>((quotient ^ sign) - sign);
}
