#pragma once

#include "core/component/AbsClient.h"
#include "core/resource/ResourceObject.h"
#include "devices/sound/SoundInstance.h"
#include "foundation/math/ObjectTransform.h"
#include "game/world/actor/ActorManagerClientInfo.h"

#include <cstdint>
#include <string>

class IRVTimer;

// Makes a speaker active; its sample starts on the next update that runs.
inline constexpr uint32_t SpeakerPlayMessage = 0x3000001;

// One sample at a fixed placement, once or looped, from the start or on SpeakerPlayMessage (class id
// 10500). It is silent while the game clock is stopped.
class CSpeaker final : public CAbsClient, public CResourceObject {
public:
    // Null with the reason when the record does not fit the image.
    static CSpeaker* Build(const ResourceConstruction& construction, std::string& error);

    CSpeaker(uint32_t key, uint32_t placement, uint32_t sample, bool loop, bool active)
        : key_(key), placementReference_(placement), sampleReference_(sample), loop_(loop), active_(active) {}
    ~CSpeaker() override;

    void Link(const ResourceConstruction& construction) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    bool IsActive() const { return active_; }

private:
    void Step();

    uint32_t key_;
    uint32_t placementReference_;
    uint32_t sampleReference_;
    bool loop_;
    bool active_;
    bool firstPlay_ = true;
    ObjectTransform placement_{};
    CSoundInstance sound_;
    IRVTimer* clock_ = nullptr;
    CActorManagerClientInfo clientInfo_;
};
