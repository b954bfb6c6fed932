/*
 * Appends a resting place and then the trigger that refers to it by entry number. The level must
 * therefore end with the last pick-up when this is called, or the fixed entry numbers no longer
 * match.
 */
#include "tools/demo/DemoTrigger.h"

#include "game/world/message/GameMessages.h"
#include "game/world/trigger/TriggerRecord.h"
#include "graphics/transform/TransformationRecord.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/TriggerRecords.h"

namespace demo {

void AddBridgeTrigger(const DemoScene& scene, std::vector<ExtraRecord>& level) {
    const archive::Float3 at{kBridgeTriggerX, kBridgeTriggerY, kGroundHeight + scene.box.halfSize};
    level.push_back({TransformPosTypeId, archive::TransformPosRecord({}, {{at, at}})});
    const float w = kBridgeTriggerHalfWidth;
    // A full box size up and down from the centre, twice the half size used to lift the place off
    // the ground.
    const float h = 2.0f * scene.box.halfSize;
    archive::ActorTriggerData trigger;
    trigger.path = {kBridgeTriggerPlaceEntry};
    trigger.box = {{-w, -w, -h}, {w, w, h}};
    trigger.stay = {{kBridgeEntry}, TriggerMessage};
    trigger.category = kTriggerCategory;
    // Drops any bits shared with static collision from the player's category.
    trigger.collideMask = kPlayerCategory & ~kStaticCollisionMask;
    trigger.axisAligned = true;
    level.push_back(
        {static_cast<int16_t>(actor_trigger_record::kClassId), archive::ActorTriggerRecord(trigger)});
}

} // namespace demo
