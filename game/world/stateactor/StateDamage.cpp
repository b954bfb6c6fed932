#include "game/world/stateactor/TouchPush.h"

Vector3 HorizontalPush(const Vector3& from, const Vector3& to, float strength) {
    Vector3 direction{to.x - from.x, to.y - from.y, 0.0f};
    if (Vector3LengthSquared(direction) == 0.0f) {
        direction = {0.0f, 0.0f, 1.0f};
    } else {
        Vector3Normalize(direction, direction);
    }
    return Vector3ScaleInPlace(direction, strength);
}
