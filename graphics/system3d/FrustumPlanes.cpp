/*
 * Defines the shared culling planes, zeroed before any dynamic initialiser runs.
 */
#include "graphics/system3d/FrustumPlanes.h"

std::array<FrustumPlane, 6> FrustumPlanes{};
