#pragma once

#include "core/component/Interfaces.h"
#include "core/resource/ResourceObject.h"
#include "game/world/actor/ActorManagerClientInfo.h"

#include <cstdint>
#include <string>

class IRV2DSystem;
class IVisualString;

// A late draw client that prepares a half-size text for the track position from a font (class id 10812).
// It answers nothing and draws nothing; its text goes back to the 2-D system with its scene.
class CTrackPosition final : public IRVClient, public CResourceObject {
public:
    // Null with the reason when the record does not fit the image.
    static CTrackPosition* Build(const ResourceConstruction& construction, std::string& error);

    explicit CTrackPosition(uint32_t font) : fontReference_(font) {}
    ~CTrackPosition() override;

    void Link(const ResourceConstruction& construction) override;
    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    IVisualString* GetText() const { return text_; }

private:
    uint32_t fontReference_;
    IVisualString* text_ = nullptr;
    IRV2DSystem* system_ = nullptr;
    CActorManagerClientInfo clientInfo_;
};
