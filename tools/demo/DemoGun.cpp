#include "tools/demo/DemoGun.h"

#include "game/world/player/MainActorGunRecord.h"
#include "graphics/character/CharacterVisualRecord.h"
#include "graphics/sprite/SpriteRecord.h"
#include "graphics/transform/TransformationRecord.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/CharacterRecords.h"
#include "tools/archive/PlayerBehaviourRecords.h"
#include "tools/archive/SpriteRecords.h"

namespace demo {

namespace {

// Clip 0 idle, clip 1 firing; the parts carry no visual: the gun is only its aim.
archive::CharacterData GunModel() {
    archive::CharacterData model;
    model.partCount = 2;
    for (float duration : {1.0f, kGunFiringSeconds}) {
        archive::PartSetData set;
        set.duration = duration;
        set.parts.resize(2);
        set.parts[kGunMuzzlePart].transformation = {kGunMuzzleEntry};
        model.sets.push_back(set);
    }
    return model;
}

} // namespace

archive::CharacterData ShotCharacter() {
    archive::CharacterData shot;
    shot.partCount = 1;
    for (int clip = 0; clip < 3; ++clip) {
        archive::PartSetData set;
        set.duration = 0.5f;
        set.parts.resize(1);
        set.parts[0].visual = {kMeshEntry};
        shot.sets.push_back(set);
    }
    return shot;
}

void AddGun(const DemoScene& scene, std::vector<ExtraRecord>& level) {
    // The muzzle's -x axis along the player's forward (its -y axis): a quarter turn about z.
    archive::Pose muzzle;
    muzzle.rotation = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    level.push_back({TransformationTypeId, archive::TransformationRecord(muzzle)});
    level.push_back({CharacterVisualTypeId, archive::CharacterVisualRecord(GunModel())});
    // Frames: a shot, the magazine, the late sign.
    const auto texture = static_cast<uint16_t>(scene.sprite.textureId);
    level.push_back(
        {SpriteTypeId, archive::SpriteRecord(0, {{texture, 12, 12}, {texture, 16, 40}, {texture, 24, 24}})});
    archive::MainActorGun gun;
    gun.visual = {kGunModelEntry};
    gun.projectile = ShotCharacter();
    gun.bone = kGunMuzzlePart;
    gun.sprite = {kGunSpriteEntry};
    gun.aimHeight = static_cast<float>(scene.box.halfSize);
    gun.shotSpeed = kGunShotSpeed;
    gun.firingSeconds = kGunFiringSeconds;
    level.push_back(
        {static_cast<int16_t>(main_actor_gun_record::kClassId), archive::MainActorGunRecord(gun)});
}

} // namespace demo
