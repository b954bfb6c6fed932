#pragma once

#include "game/front/registrar/GameRegistrar.h"
#include "tools/demo/DemoGun.h"

#include <vector>

// The demo level's pick-ups, entries after the gun: for each a resting place ahead of the player's start, on
// the curve it walks when forward is held from the start, and a power-up there, a small box the player
// collects by walking into it.
namespace demo {

// The player's logic category, which the pick-ups react to; the static bit has the logic collision test it
// against everything that moves.
inline constexpr uint32_t kPlayerCategory = kStaticCollisionMask | 1;
inline constexpr uint32_t kPickUpCategory = 2;

struct PickUp {
    float x;
    float y;
    int16_t score;
    int16_t lives;
    int16_t health;
};

inline constexpr PickUp kPickUps[] = {
    {1035.0f, 300.0f, 100, 0, 0},
    {980.0f, 650.0f, 0, 0, 1},
    {820.0f, 970.0f, 0, 1, 0},
};
inline constexpr uint16_t kPickUpCount = sizeof(kPickUps) / sizeof(kPickUps[0]);

inline constexpr uint16_t kPickUpPlaceEntry(uint16_t pickUp) {
    return kGunEntry + 1 + 2 * pickUp;
}
inline constexpr uint16_t kPickUpEntry(uint16_t pickUp) {
    return kPickUpPlaceEntry(pickUp) + 1;
}
inline constexpr uint16_t kLastPickUpEntry = kPickUpEntry(kPickUpCount - 1);

void AddPickUps(const DemoScene& scene, std::vector<ExtraRecord>& level);

} // namespace demo
