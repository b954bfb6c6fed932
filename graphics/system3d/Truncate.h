#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Truncation toward zero of a value that may be out of range or not finite: NaN gives 0, values past the
// 32-bit range give its nearest end.
inline int32_t TruncateToInt32(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483648.0f) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value < -2147483648.0f) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

// trunc(value) mod count for count > 0, as the integer remainder; a negative remainder is wrapped into
// 0..count - 1 and a value that is not finite counts as 0.
inline int32_t TruncatedRemainder(float value, int32_t count) {
    if (!std::isfinite(value)) {
        return 0;
    }
    double remainder = std::fmod(std::trunc(static_cast<double>(value)), static_cast<double>(count));
    if (remainder < 0) {
        remainder += count;
    }
    return static_cast<int32_t>(remainder);
}
