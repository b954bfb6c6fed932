/*
 * Appends the level's pick-ups to its record list, two records each: a resting place, then the
 * power-up that refers to it by entry number. Those numbers are computed in the header from
 * kGunEntry, so AddPickUps must run when the gun is the last entry in the list. What each one
 * grants comes from kPickUps, its size from the scene's box.
 */
#include "tools/demo/DemoPickUps.h"

#include "game/world/powerup/PowerUpRecord.h"
#include "graphics/transform/TransformationRecord.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/PowerUpRecords.h"

namespace demo {

namespace {

// A box of half the player's size in the three clips idle, collect and appear.
archive::CharacterData PickUpCharacter(const DemoScene& scene) {
    const float h = scene.box.halfSize / 2.0f;
    const archive::Box box{{-h, -h, -h}, {h, h, h}};
    archive::CharacterData character;
    character.partCount = 1;
    for (float duration : {1.0f, 0.5f, 1.0f}) {
        archive::PartSetData set;
        set.duration = duration;
        set.box = box;
        archive::CharacterPartData part;
        part.transformation = {kOriginEntry};
        part.visual = {kMeshEntry};
        part.bitsLow = kPickUpCategory;
        // Takes the static bit out of the player's category again, leaving the bit that marks the
        // player.
        part.bitsHigh = kPlayerCategory & ~kStaticCollisionMask;
        part.box = box;
        set.parts.push_back(part);
        character.sets.push_back(set);
    }
    return character;
}

} // namespace

void AddPickUps(const DemoScene& scene, std::vector<ExtraRecord>& level) {
    const float z = kGroundHeight + scene.box.halfSize;
    for (uint16_t i = 0; i < kPickUpCount; ++i) {
        const PickUp& pickUp = kPickUps[i];
        const archive::Float3 at{pickUp.x, pickUp.y, z};
        // The path has the same point twice, so the pick-up stays in place. Place and power-up
        // must alternate: pick-up 1 has them at kGunEntry + 3 and kGunEntry + 4.
        level.push_back({TransformPosTypeId, archive::TransformPosRecord({}, {{at, at}})});
        archive::PowerUpData data;
        data.character = PickUpCharacter(scene);
        data.track = {kPickUpPlaceEntry(i)};
        data.score = pickUp.score;
        data.lives = pickUp.lives;
        data.health = pickUp.health;
        level.push_back({static_cast<int16_t>(power_up_record::kClassId), archive::PowerUpRecord(data)});
    }
}

} // namespace demo
