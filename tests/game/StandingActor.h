#pragma once

#include "core/component/Ids.h"
#include "core/resource/ResourceObject.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/message/GameIds.h"

// An actor that stands where the test puts it and ignores its messages; a derived double keeps the messages
// its test looks at.
class StandingActor : public IRVActor, public CResourceObject {
public:
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVActor*>(this),
                               {IRVUnknownId, IRVClientId, IRVActorId});
    }
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    ActorKind GetKind() override { return kind; }
    ObjectTransform* GetTransform() override { return &transform; }
    ByteView GetDataBlock() override { return {}; }
    ICharacter* GetCharacter() override { return nullptr; }
    IRVActor* GetOwner() override { return nullptr; }

    ObjectTransform transform{};
    ActorKind kind = ActorKind::Ornamental;
};
