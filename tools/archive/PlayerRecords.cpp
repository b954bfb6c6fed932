/*
 * Builds the player character's record: an actor header, zeros up to the fixed size, the fields
 * set in place, and the embedded characters at the end. The fixed part must reach its full size
 * before a character is appended, as the character would otherwise land inside it.
 */
#include "tools/archive/PlayerRecords.h"

#include "game/world/player/MainActorRecord.h"
#include "tools/archive/GameActorRecords.h"

namespace archive {

RecordBuilder MainActorRecord(const MainActor& player) {
    namespace layout = main_actor_record;
    RecordBuilder record;
    ActorHeader(record);
    // Counts the header toward kSize: a 20-byte header in a 100-byte layout would leave 80 zeros
    // to add.
    record.Zeros(layout::kSize - record.GetSize());
    record.SetRef(layout::kStartTransformationOffset, player.startTransformation);
    // This threshold is in units per tick and the next speed in units per second; both are stored
    // unconverted.
    record.SetF32(layout::kFastGaitThresholdOffset, player.fastGaitThreshold);
    record.SetF32(layout::kMaxGroundSpeedOffset, player.maxGroundSpeed);
    record.SetI32(layout::kVibrationCounterOffset, player.vibrationCounter);
    record.SetI32(layout::kContactDamageOffset, player.contactDamage);
    record.SetF32(layout::kStartDelayOffset, player.startDelay);
    record.SetRef(layout::kDeathBehaviourOffset, player.deathBehaviour);
    record.SetRef(layout::kHurtBehaviourOffset, player.hurtBehaviour);
    record.SetRef(layout::kStartBehaviourOffset, player.startBehaviour);
    record.SetRef(layout::kBlinkVisualOffset, player.blinkVisual);
    record.SetF32(layout::kBlinkDurationOffset, player.blinkDuration);
    record.SetU32(layout::kBlinkChanceOffset, player.blinkChance);
    record.SetF32(layout::kShadowScaleOffset, player.shadowScale);
    record.SetF32(layout::kBodyWidthOffset, player.bodyWidth);
    record.SetRef(layout::kScorePanelOffset, player.scorePanel);
    record.SetRef(layout::kSceneControllerOffset, player.sceneController);
    // hitEffects holds two references, so kHitEffectCount must not exceed 2.
    for (size_t i = 0; i < layout::kHitEffectCount; ++i) {
        record.SetRef(layout::kHitEffectOffset + 4 * i, player.hitEffects[i]);
    }
    record.SetRef(layout::kExtraLifeClientOffset, player.extraLifeClient);
    record.SetF32(layout::kRestoreHeightOffset, player.restoreHeight);
    // The value returned by AppendCharacter links the fixed part to the embedded body. The shadow
    // is appended after it, and its field stays 0 when there is none.
    record.SetI32(layout::kCharacterOffset, static_cast<int32_t>(AppendCharacter(record, player.character)));
    if (player.shadow) {
        record.SetI32(layout::kShadowOffset, static_cast<int32_t>(AppendCharacter(record, *player.shadow)));
    }
    return record;
}

} // namespace archive
