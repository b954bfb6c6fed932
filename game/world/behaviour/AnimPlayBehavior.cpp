/*
 * Extends the base state by one step: once an update has advanced the sounds, the behaviour's
 * actor is handed to PlaceCharacter.
 */
#include "game/world/behaviour/AnimPlayBehavior.h"

#include "game/world/behaviour/BehaviorMotion.h"
#include "game/world/behaviour/BehaviorRecord.h"

CAnimPlayBehavior* CAnimPlayBehavior::Build(const ResourceConstruction& construction, std::string& error) {
    return BuildBehavior<CAnimPlayBehavior>(construction, anim_play_behavior_record::kSize, error);
}

void CAnimPlayBehavior::Update(float dt) {
    CAbsBehavior::Update(dt);
    PlaceCharacter(*GetBehaviorActor());
}
