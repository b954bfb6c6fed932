#pragma once

#include "tools/demo/DemoEnemies.h"

#include <vector>

// The boss at the end of the demo level, entries after the bridge trigger: its track, a short glide toward
// the player's way in; its shot (a character visual); the placements of its character's parts; the head
// itself, a tall neck of boxes that aims at the player and shoots, its death opening the level's end-of-level
// menu; and its weak points, boxes at its foot that the player's gun breaks, each break a hit on the head.
namespace demo {

// The head's character: a neck of boxes rising and leaning toward its front, the muzzle part (13) in front of
// its top, the hurt effect's part (14) at the top.
inline constexpr int32_t kBossPartCount = 15;
inline constexpr int32_t kBossNeckParts = 13;
inline constexpr float kBossNeckRise = 60.0f;
inline constexpr float kBossNeckLean = 25.0f;

// Held forward from the start, the player ends up running east along the ground's south edge, at this y.
// There the weak points stand in a row across its way, and the head glides toward them from beyond, facing
// west; the player comes within the head's range near the first point.
inline constexpr float kRouteSouthY = -2275.0f;
inline constexpr float kBossStartX = 1300.0f;
inline constexpr float kBossEndX = 1000.0f;
inline constexpr float kBossY = -1950.0f;
inline constexpr float kBossRange = 1800.0f;
inline constexpr float kBossTrackSeconds = 10.0f;
inline constexpr float kBossShotSpeed = 1200.0f;

struct WeakPoint {
    float x;
    float y;
};
inline constexpr WeakPoint kWeakPoints[] = {
    {350.0f, kRouteSouthY},
    {600.0f, kRouteSouthY},
    {850.0f, kRouteSouthY},
};
inline constexpr uint16_t kWeakPointCount = sizeof(kWeakPoints) / sizeof(kWeakPoints[0]);

inline constexpr uint16_t kBossTrackEntry = kLastEnemyEntry + 1;
inline constexpr uint16_t kBossShotEntry = kBossTrackEntry + 1;
inline constexpr uint16_t kBossPartPlaceEntry(int32_t part) {
    return static_cast<uint16_t>(kBossShotEntry + 1 + part);
}
// Every part has its placement.
inline constexpr uint16_t kBossEntry = kBossPartPlaceEntry(kBossPartCount);
inline constexpr uint16_t kWeakPointPlaceEntry(uint16_t point) {
    return static_cast<uint16_t>(kBossEntry + 1 + 2 * point);
}
inline constexpr uint16_t kWeakPointEntry(uint16_t point) {
    return kWeakPointPlaceEntry(point) + 1;
}
inline constexpr uint16_t kLastBossEntry = kWeakPointEntry(kWeakPointCount - 1);
// The level's end-of-level menu follows the level's records; the head's death opens it.
inline constexpr uint16_t kLevelEndOfLevelEntry = kLastBossEntry + 1;

void AddBoss(const DemoScene& scene, std::vector<ExtraRecord>& level);

} // namespace demo
