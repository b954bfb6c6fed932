#include "tools/demo/DemoBoss.h"

#include "game/world/boss/ScyllaHead.h"
#include "game/world/boss/ScyllaHeadRecord.h"
#include "game/world/message/GameMessages.h"
#include "game/world/stateactor/SimpleStateActorRecord.h"
#include "graphics/character/CharacterVisualRecord.h"
#include "graphics/transform/TransformationRecord.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/BossRecords.h"
#include "tools/archive/StateActorRecords.h"

#include <iterator>

namespace demo {

namespace {

// Seconds of the head's animations: idle, attack, collapse, dead, hurt, unused, dying.
constexpr float kBossAnimationSeconds[] = {1.0f, 0.8f, 0.8f, 1.0f, 0.4f, 1.0f, 0.8f};
static_assert(std::size(kBossAnimationSeconds) == CScyllaHead::kDyingAnimation + 1);

// The head faces along its local -y: a quarter turn about z faces it west, toward the player coming.
constexpr std::array<float, 9> kFacingWest{0, 1, 0, -1, 0, 0, 0, 0, 1};

ExtraRecord PlaceAt(const archive::Float3& at) {
    return {TransformPosTypeId, archive::TransformPosRecord({}, {{at, at}})};
}

// A part's place on the head, relative to its track: the neck's boxes rise and lean forward (-y), the
// muzzle sits in front of the top, the hurt effect at the top.
archive::Float3 PartPlace(int32_t part, float halfSize) {
    const auto neck = [](int32_t i) {
        return archive::Float3{0.0f, -kBossNeckLean * static_cast<float>(i),
                               kBossNeckRise * static_cast<float>(i)};
    };
    if (part == CScyllaHead::kMuzzlePart) {
        archive::Float3 at = neck(kBossNeckParts - 1);
        at[1] -= 2.0f * halfSize;
        return at;
    }
    return neck(part == CScyllaHead::kHurtEffectPart ? kBossNeckParts - 1 : part);
}

archive::CharacterData HeadCharacter() {
    archive::CharacterData character;
    character.partCount = kBossPartCount;
    for (float seconds : kBossAnimationSeconds) {
        archive::PartSetData set;
        set.duration = seconds;
        set.parts.resize(kBossPartCount);
        for (int32_t part = 0; part < kBossPartCount; ++part) {
            set.parts[static_cast<size_t>(part)].transformation = {kBossPartPlaceEntry(part)};
            if (part != CScyllaHead::kHurtEffectPart) {
                set.parts[static_cast<size_t>(part)].visual = {kMeshEntry};
            }
        }
        character.sets.push_back(set);
    }
    return character;
}

// One part of the given category, the box in one clip (drawn or not), raised onto its placement like the
// player's, so that the gun's aim height meets its middle.
archive::CharacterData BoxCharacter(const DemoScene& scene, uint32_t category, bool drawn) {
    const float h = scene.box.halfSize;
    const archive::Box box{{-h, -h, -h}, {h, h, h}};
    archive::PartSetData set;
    set.duration = 1.0f;
    set.box = {{-h, -h, 0.0f}, {h, h, 2.0f * h}};
    archive::CharacterPartData part;
    part.transformation = {kPlayerPartEntry};
    if (drawn) {
        part.visual = {kMeshEntry};
    }
    part.bitsLow = category;
    part.box = box;
    set.parts.push_back(part);
    archive::CharacterData character;
    character.partCount = 1;
    character.sets.push_back(set);
    return character;
}

// Stands until the gun breaks it; breaking it is a hit on the head and a checkpoint, so that a restore
// leaves it broken instead of counting its hit again.
archive::SimpleStateActor WeakPointActor(const DemoScene& scene, uint16_t point) {
    namespace event = simple_state_event;
    archive::SimpleStateActor actor;
    actor.checkpointFlag = 1;
    actor.character = BoxCharacter(scene, kShootableCategory, true);
    actor.path = {kWeakPointPlaceEntry(point)};
    archive::SimpleState standing;
    standing.transitions = {{event::kDied, 1, 0}};
    archive::SimpleState broken;
    broken.animationIndex = -1;
    broken.flags = simple_state_flag::kCheckpoint;
    broken.enterMessages = {{{kBossEntry}, SignalMessage, 1, 0}};
    actor.states = {standing, broken};
    return actor;
}

} // namespace

void AddBoss(const DemoScene& scene, std::vector<ExtraRecord>& level) {
    const float z = kGroundHeight + scene.box.halfSize;
    archive::Pose facing;
    facing.rotation = kFacingWest;
    level.push_back({TransformPosTypeId, archive::TransformPosRecord(
                                             facing, {{{kBossStartX, kBossY, z}, {kBossEndX, kBossY, z}}})});
    level.push_back({CharacterVisualTypeId, archive::CharacterVisualRecord(ShotCharacter())});
    for (int32_t part = 0; part < kBossPartCount; ++part) {
        archive::Pose pose;
        pose.position = PartPlace(part, scene.box.halfSize);
        level.push_back({TransformationTypeId, archive::TransformationRecord(pose)});
    }

    archive::BossHead head;
    head.hitCount = kWeakPointCount;
    head.character = HeadCharacter();
    head.track = {kBossTrackEntry};
    head.projectile = {kBossShotEntry};
    head.target = {kPlayerEntry};
    head.projectileSpeed = kBossShotSpeed;
    head.aimHeight = static_cast<float>(scene.box.halfSize);
    head.range = kBossRange;
    head.trackDuration = kBossTrackSeconds;
    for (uint16_t point = 0; point < kWeakPointCount; ++point) {
        head.signalTargets.push_back({kWeakPointEntry(point)});
    }
    head.deathClient = {kLevelEndOfLevelEntry};
    head.speedDivisors = {4000.0f, 4000.0f, 4000.0f};
    level.push_back({static_cast<int16_t>(scylla_head_record::kClassId), archive::BossHeadRecord(head)});

    for (uint16_t point = 0; point < kWeakPointCount; ++point) {
        level.push_back(PlaceAt({kWeakPoints[point].x, kWeakPoints[point].y, kGroundHeight}));
        level.push_back({static_cast<int16_t>(simple_state_actor_record::kClassId),
                         archive::SimpleStateActorRecord(WeakPointActor(scene, point))});
    }
}

} // namespace demo
