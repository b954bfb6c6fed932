/*
 * Appends the enemies' records to the level: one shot shared by them, then for each enemy a run of
 * six, its post, four behaviour states and the actor. The records refer to each other by the entry
 * numbers computed in the header, so the order of the push_back calls has to match those formulas.
 * The actor starts in the waiting state, and the transitions lead it on to chasing, shooting and
 * death.
 */
#include "tools/demo/DemoEnemies.h"

#include "game/world/behaviour/BehaviorActor.h"
#include "game/world/behaviour/BehaviorRecord.h"
#include "game/world/stateactor/StateActorRecord.h"
#include "graphics/character/CharacterVisualRecord.h"
#include "graphics/transform/TransformationRecord.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/BehaviourRecords.h"
#include "tools/archive/StateActorRecords.h"

#include <utility>

namespace demo {

namespace {

namespace event = behavior_event;

// The enemy's clips: standing, and shooting once through each run of the shooting clip.
enum EnemyClip : int32_t { kStandClip, kShootClip };

// As a fraction of the clip: 0.5 of the 1.5 second shooting clip puts the shot at 0.75 seconds.
constexpr float kShotPhase = 0.5f;

archive::CharacterData EnemyCharacter(const DemoScene& scene) {
    const float h = scene.box.halfSize;
    archive::CharacterData character;
    character.partCount = 1;
    // The sets follow the order of EnemyClip, since a behaviour picks its clip by index: set 0
    // stands for 1 second, set 1 shoots.
    for (float duration : {1.0f, kEnemyShotSeconds}) {
        archive::PartSetData set;
        set.duration = duration;
        set.box = {{-h, -h, -h}, {h, h, 3.0f * h}};
        archive::CharacterPartData part;
        part.transformation = {kPlayerPartEntry};
        part.visual = {kMeshEntry};
        part.bitsLow = kShootableCategory;
        part.box = archive::Box{{-h, -h, -h}, {h, h, h}};
        set.parts.push_back(part);
        character.sets.push_back(set);
    }
    return character;
}

// Works from the number alone, so a state can name one that is appended later, as waiting does
// with chasing and dead.
archive::Reference State(uint16_t enemy, EnemyState state) {
    return {kEnemyStateEntry(enemy, state)};
}

// Every living state dies into the dead state.
archive::Behaviour Living(uint16_t enemy, EnemyClip clip,
                          std::vector<archive::BehaviourTransition> transitions) {
    archive::Behaviour base;
    base.animationIndex = clip;
    base.transitions = std::move(transitions);
    base.transitions.push_back({event::kDied, State(enemy, kEnemyDeadState)});
    return base;
}

// A state that walks toward the player at speed (turning on the spot at 0), never leaving the leash round
// the post, and takes the transitions on the player's coming nearer than near or going farther than far.
ExtraRecord Follow(uint16_t enemy, float speed, float nearDistance, float farDistance,
                   std::vector<archive::BehaviourTransition> transitions) {
    archive::TrackingFields tracking;
    tracking.target = {kPlayerEntry};
    tracking.anchor = {kEnemyPostEntry(enemy)};
    // The box is relative to the post: 300 units either way in x and y, with z left practically
    // unbounded.
    tracking.anchorBox = {-kEnemyLeash, -kEnemyLeash, -1e6f, kEnemyLeash, kEnemyLeash, 1e6f};
    // Taken from kEnemySpeed and not from the speed argument, so it is 62.5 for the waiting state
    // too, whose speed is 0.
    tracking.halfTurnSpeed = kEnemySpeed / 4.0f;
    tracking.halfTurnRate = 1.0f;
    tracking.zeroErrorRate = 0.25f;
    tracking.nearDistance = nearDistance;
    tracking.farDistance = farDistance;
    return {static_cast<int16_t>(follow_behavior_record::kClassId),
            archive::FollowBehaviourRecord(Living(enemy, kStandClip, std::move(transitions)), tracking,
                                           {speed, speed, speed})};
}

// Appends exactly six records. One more or one less would shift the next enemy's post, which
// kEnemyPostEntry expects six entries on, and the boss's entries behind it.
void AddEnemy(const DemoScene& scene, uint16_t enemy, std::vector<ExtraRecord>& level) {
    archive::Pose post;
    post.position = {kEnemies[enemy].x, kEnemies[enemy].y, kGroundHeight};
    level.push_back({TransformationTypeId, archive::TransformationRecord(post)});

    // Waiting: turning on the spot until the player comes near, or shoots it.
    level.push_back(Follow(enemy, 0.0f, kEnemyWakeDistance, archive::TrackingFields{}.farDistance,
                           {{event::kTargetNear, State(enemy, kEnemyChaseState)},
                            {event::kHurt, State(enemy, kEnemyChaseState)}}));
    // The distances overlap on purpose of stability: at 900 a chasing enemy keeps walking, as it
    // shoots only inside 800, while a shooting one keeps shooting until 1000. Likewise it wakes at
    // 1400 but forgets only at 1800.
    level.push_back(Follow(enemy, kEnemySpeed, kEnemyShootDistance, kEnemyForgetDistance,
                           {{event::kTargetNear, State(enemy, kEnemyShootState)},
                            {event::kTargetFar, State(enemy, kEnemyWaitState)}}));

    archive::ShootFields shoot;
    shoot.target = {kPlayerEntry};
    shoot.projectile = {kEnemyShotEntry};
    shoot.smallestRate = 0.25f;
    shoot.largestRate = 1.0f;
    shoot.projectileSpeeds = {kEnemyShotSpeed, kEnemyShotSpeed, kEnemyShotSpeed};
    shoot.shotPhase = kShotPhase;
    // Losing the player leads back to chasing, not to waiting; the chase then decides at its own
    // far distance.
    shoot.farDistance = kEnemyLoseDistance;
    shoot.aimHeight = static_cast<float>(scene.box.halfSize);
    level.push_back(
        {static_cast<int16_t>(shoot_behavior_record::kClassId),
         archive::ShootBehaviourRecord(
             Living(enemy, kShootClip, {{event::kTargetFar, State(enemy, kEnemyChaseState)}}), shoot)});

    // Dead: killed for good, nothing drawn, no logic shape.
    archive::Behaviour dead;
    // Built without Living, so this state has no transitions and nothing leads out of it.
    dead.animationIndex = -1;
    dead.killFlag = 1;
    level.push_back(
        {static_cast<int16_t>(anim_play_behavior_record::kClassId), archive::AnimPlayBehaviourRecord(dead)});

    archive::StateActor actor;
    actor.initialBehaviour = State(enemy, kEnemyWaitState);
    actor.health = {kEnemyHealth, kEnemyHealth, kEnemyHealth};
    // The same post anchors the leash, so moving an enemy in kEnemies moves both together.
    actor.placement = {kEnemyPostEntry(enemy)};
    actor.mainCharacter = EnemyCharacter(scene);
    actor.damageKind = 1;
    level.push_back({static_cast<int16_t>(state_actor_record::kClassId), archive::StateActorRecord(actor)});
}

} // namespace

// Expects the level to end with the bridge trigger's entry. Two enemies make 1 + 2 * 6 = 13
// records, the last of them at kLastEnemyEntry, and the boss's track follows directly.
void AddEnemies(const DemoScene& scene, std::vector<ExtraRecord>& level) {
    level.push_back({CharacterVisualTypeId, archive::CharacterVisualRecord(ShotCharacter())});
    for (uint16_t enemy = 0; enemy < kEnemyCount; ++enemy) {
        AddEnemy(scene, enemy, level);
    }
}

} // namespace demo
