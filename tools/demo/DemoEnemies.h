#pragma once

#include "tools/demo/DemoTrigger.h"

#include <vector>

// The demo level's enemies, entries after the bridge trigger: the shot they fire, then for each enemy its
// post and its four states and the state actor. An enemy is a box like the player that waits at its post
// turning toward the player; when the player comes near it walks toward it, never further than kEnemyLeash
// from its post; nearer still it stands and shoots at the player, once a clip. The player's gun finds it
// and kills it with kEnemyHealth hits.
namespace demo {

// The logic category of what the player's gun aims at and hits.
inline constexpr uint32_t kShootableCategory = 8;

struct Enemy {
    float x;
    float y;
};

inline constexpr Enemy kEnemies[] = {
    {-1850.0f, -600.0f},
    {-1700.0f, -1350.0f},
};
inline constexpr uint16_t kEnemyCount = sizeof(kEnemies) / sizeof(kEnemies[0]);

// The enemy's states, entries after its post.
enum EnemyState : uint16_t { kEnemyWaitState, kEnemyChaseState, kEnemyShootState, kEnemyDeadState };
inline constexpr uint16_t kEnemyStateCount = 4;

inline constexpr uint16_t kEnemyShotEntry = kBridgeTriggerEntry + 1;
inline constexpr uint16_t kEnemyPostEntry(uint16_t enemy) {
    return kEnemyShotEntry + 1 + (kEnemyStateCount + 2) * enemy;
}
inline constexpr uint16_t kEnemyStateEntry(uint16_t enemy, EnemyState state) {
    return kEnemyPostEntry(enemy) + 1 + state;
}
inline constexpr uint16_t kEnemyEntry(uint16_t enemy) {
    return kEnemyPostEntry(enemy) + 1 + kEnemyStateCount;
}
inline constexpr uint16_t kLastEnemyEntry = kEnemyEntry(kEnemyCount - 1);

inline constexpr int32_t kEnemyHealth = 2;
// Distances to the player (|dx| + |dy|): it walks toward it inside kEnemyWakeDistance, shoots inside
// kEnemyShootDistance and walks again beyond kEnemyLoseDistance; beyond kEnemyForgetDistance it waits again.
inline constexpr float kEnemyWakeDistance = 1400.0f;
inline constexpr float kEnemyShootDistance = 800.0f;
inline constexpr float kEnemyLoseDistance = 1000.0f;
inline constexpr float kEnemyForgetDistance = 1800.0f;
inline constexpr float kEnemyLeash = 300.0f;
inline constexpr float kEnemySpeed = 250.0f;
// One shot a clip of kEnemyShotSeconds, half-way through it, at kEnemyShotSpeed.
inline constexpr float kEnemyShotSeconds = 1.5f;
inline constexpr float kEnemyShotSpeed = 800.0f;

void AddEnemies(const DemoScene& scene, std::vector<ExtraRecord>& level);

} // namespace demo
