#pragma once

#include "tools/archive/CharacterRecords.h"
#include "tools/demo/DemoLevel.h"

#include <vector>

// The player's gun in the demo level, entries after the player: the muzzle's turn, the gun model (a
// character visual the player's character carries as its second part), the magazine display's sprite and
// the gun, which shoots boxes when the player presses circle.
namespace demo {

inline constexpr uint16_t kGunMuzzleEntry = kPlayerEntry + 1;
inline constexpr uint16_t kGunModelEntry = kGunMuzzleEntry + 1;
inline constexpr uint16_t kGunSpriteEntry = kGunModelEntry + 1;
inline constexpr uint16_t kGunEntry = kGunSpriteEntry + 1;

// The part of the gun model that aims and shoots.
inline constexpr int32_t kGunMuzzlePart = 1;
inline constexpr float kGunShotSpeed = 2000.0f;
inline constexpr float kGunFiringSeconds = 0.3f;

// The shot: the box in flight, on a hit and on the ground (the projectile's three clips).
archive::CharacterData ShotCharacter();

void AddGun(const DemoScene& scene, std::vector<ExtraRecord>& level);

} // namespace demo
