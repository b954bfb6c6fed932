#pragma once

#include "core/component/AbsClient.h"
#include "core/resource/ResourceObject.h"
#include "game/world/message/GameMessages.h"

#include <cstdint>
#include <string>

class CCharacter;

// Deals a stored hit to a client of the scope, or to the client the fire names (class id 10213).
class CEventDamage final : public CAbsClient, public CResourceObject {
public:
    static CEventDamage* Build(const ResourceConstruction& construction, std::string& error);

    // The amount and push as stored; the character embedded in the record (or null).
    CEventDamage(ByteView record, CCharacter* character);

    // Resolves the target and the death sequence, links the character.
    void Link(const ResourceConstruction& construction) override;
    // EventFireMessage: DamageMessage with the record and a fresh serial to the target, else to the client in
    // p1; the record's collider and pierce words are 0.
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    const DamageRecord& GetRecord() const { return record_; }

private:
    uint32_t targetReference_;
    uint32_t sequenceReference_;
    CCharacter* character_;
    DamageRecord record_{};
    IRVClient* target_ = nullptr;
};
