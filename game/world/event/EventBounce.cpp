/*
 * Answers a fire from an actor by sending that actor an upward velocity; the object holds no
 * state, so Build only checks that the record is present.
 */
#include "game/world/event/EventBounce.h"

#include "foundation/util/ObjectArena.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/event/EventRecord.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"

CEventBounce* CEventBounce::Build(const ResourceConstruction& construction, std::string& error) {
    if (!construction.record.Has(0, event_bounce_record::kSize)) {
        error = "bounce event record outside the image";
        return nullptr;
    }
    return construction.arena->New<CEventBounce>();
}

uintptr_t CEventBounce::Receive(IRVUnknown* sender, uint32_t message, uintptr_t, uintptr_t) {
    if (message == EventFireMessage) {
        if (auto* actor = QueryAs<IRVActor>(sender, IRVActorId)) {
            // Lives only for the duration of the call, since the message carries its address; a
            // receiver that needs the velocity later must copy it.
            Vector3 velocity{0.0f, 0.0f, kBounceSpeed};
            actor->Receive(sender, BounceMessage, reinterpret_cast<uintptr_t>(&velocity), 0);
        }
    }
    return 0;
}
