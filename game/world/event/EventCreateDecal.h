#pragma once

#include "core/component/AbsClient.h"
#include "core/resource/ResourceObject.h"

#include <cstdint>
#include <string>

class CCharacter;
class IVisual;

// Plays a one-shot visual or character at the actor that set it off, or at one of its character's parts
// (class id 10205).
class CEventCreateDecal final : public CAbsClient, public CResourceObject {
public:
    static CEventCreateDecal* Build(const ResourceConstruction& construction, std::string& error);

    CEventCreateDecal(ByteView record, CCharacter* character);

    void Link(const ResourceConstruction& construction) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

private:
    uint32_t visualReference_;
    CCharacter* character_;
    float duration_;
    int32_t part_;
    IVisual* visual_ = nullptr;
};
