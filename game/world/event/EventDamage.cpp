/*
 * Sends a prepared damage record to a victim when the event fires. The constructor fills in the
 * amount, push and character, Link adds the sequence and the fixed target, and Receive stamps the
 * serial just before sending. One record_ serves all hits, so apart from the serial each hit
 * carries the same values.
 */
#include "game/world/event/EventDamage.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "foundation/util/ObjectArena.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/event/EmbeddedCharacter.h"
#include "game/world/event/EventRecord.h"
#include "game/world/event/EventSequence.h"
#include "game/world/message/GameIds.h"
#include "graphics/character/Character.h"

namespace record = event_damage_record;

CEventDamage* CEventDamage::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView r = construction.record;
    CCharacter* character = nullptr;
    if (!r.Has(0, record::kSize)) {
        error = "damage event record outside the image";
        return nullptr;
    }
    if (!BindEmbeddedCharacter(r, r.U32(record::kCharacterOffset), *construction.arena, character, error)) {
        return nullptr;
    }
    return construction.arena->New<CEventDamage>(r, character);
}

CEventDamage::CEventDamage(ByteView r, CCharacter* character)
    : targetReference_(r.U32(record::kTargetOffset)), sequenceReference_(r.U32(record::kSequenceOffset)),
      character_(character) {
    record_.amount = r.I32(record::kAmountOffset);
    // Three consecutive 4-byte floats: x, y and z.
    record_.push = {r.F32(record::kPushOffset), r.F32(record::kPushOffset + 4),
                    r.F32(record::kPushOffset + 8)};
    record_.fatalCharacter = character;
}

void CEventDamage::Link(const ResourceConstruction& construction) {
    if (targetReference_ != 0) {
        target_ = ResolveAs<IRVClient>(construction.resolver, targetReference_, "damage event target");
    }
    // Without a reference the sequence in the record stays null from its zero initialisation.
    if (sequenceReference_ != 0) {
        record_.fatalSequence =
            ResolveAs<CEventSequence>(construction.resolver, sequenceReference_, "damage event sequence");
    }
    if (character_) {
        character_->Link(construction.resolver);
    }
}

uintptr_t CEventDamage::Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) {
    if (message != EventFireMessage) {
        return 0;
    }
    // The stored target takes precedence over p1. Without one, p1 must hold an IRVClient pointer
    // or 0, as it is cast unchecked; 0 ends the fire without a hit.
    IRVClient* victim = target_ ? target_ : reinterpret_cast<IRVClient*>(p1);
    if (!victim) {
        return 0;
    }
    // Without an actor manager the previous serial is sent again, or 0 on the first hit.
    if (auto* actors = GetInterfaceAs<IRVActorManager>(ActorManagerId, IRVActorManagerId)) {
        record_.serial = actors->NextId();
    }
    // The event names itself as sender, not the actor that fired it. The victim gets the address
    // of the member, whose serial changes with the next hit.
    victim->Receive(this, DamageMessage, reinterpret_cast<uintptr_t>(&record_), 0);
    return 0;
}
