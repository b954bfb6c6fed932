/*
 * Computes touch pushes and lowered health from its arguments alone, so callers apply the results
 * themselves.
 */
#include "game/world/stateactor/StateDamage.h"

#include <algorithm>
#include <limits>

Vector3 HorizontalPush(const Vector3& from, const Vector3& to, float strength) {
    Vector3 direction{to.x - from.x, to.y - from.y, 0.0f};
    if (Vector3LengthSquared(direction) == 0.0f) {
        direction = {0.0f, 0.0f, 1.0f};
    } else {
        Vector3Normalize(direction, direction);
    }
    return Vector3ScaleInPlace(direction, strength);
}

int32_t LowerHealth(int32_t health, int32_t amount) {
    // The subtraction is done in 64 bits because -2147483648 minus 1 would overflow i32; here it
    // clamps back to -2147483648.
    const int64_t result = static_cast<int64_t>(health) - amount;
    return static_cast<int32_t>(std::clamp<int64_t>(result, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
