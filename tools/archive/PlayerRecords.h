#pragma once

#include "tools/archive/CharacterRecords.h"
#include "tools/archive/RecordBuilder.h"

#include <array>
#include <optional>

// Record builder of the player character (class id 10000).
namespace archive {

struct MainActor {
    Reference startTransformation;
    float fastGaitThreshold = 1.0f; // units per tick
    float maxGroundSpeed = 600.0f;  // units per second
    int32_t vibrationCounter = 0;
    int32_t contactDamage = 1;
    float startDelay = 0.0f;
    Reference deathBehaviour; // index 0 with levels 0 = none, for every optional reference
    Reference hurtBehaviour;
    Reference startBehaviour;
    CharacterData character;
    std::optional<CharacterData> shadow;
    Reference blinkVisual; // a character visual with clips 0 (open) and 1 (blink)
    float blinkDuration = 0.2f;
    uint32_t blinkChance = 0; // percent
    float shadowScale = 1.0f;
    float bodyWidth = 60.0f;
    Reference scorePanel;
    Reference sceneController;
    std::array<Reference, 2> hitEffects{};
    Reference extraLifeClient;
    float restoreHeight = 0.0f;
};
RecordBuilder MainActorRecord(const MainActor& player);

} // namespace archive
