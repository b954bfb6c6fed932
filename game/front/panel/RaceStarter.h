#pragma once

#include "core/component/Interfaces.h"
#include "core/resource/ResourceObject.h"
#include "devices/sound/SoundInstance.h"
#include "game/front/panel/PanelDrawing.h"
#include "game/world/actor/ActorManagerClientInfo.h"

#include <array>
#include <cstdint>
#include <string>

class IRVActorManager;

// The countdown at the start of a sled race (class id 10813): "3", "2", "1", "GO!" in the middle of the
// screen, each shrinking from ten times its size within its second, a tick for each number and a start sound
// at "GO!". From "GO!" on it sends TriggerMessage to its four targets every drawn frame, and one second
// later withdraws from the actor manager. Frames of time 0 leave it standing.
class CRaceStarter final : public IRVClient, public CResourceObject {
public:
    static constexpr size_t kTargets = 4;
    static constexpr float kStartSeconds = 5.0f;

    // Null with the reason when the record does not fit the image.
    static CRaceStarter* Build(const ResourceConstruction& construction, std::string& error);

    explicit CRaceStarter(ByteView record);

    void Link(const ResourceConstruction& construction) override;
    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    // The countdown back at 5 seconds.
    void ResetCountdown() { countdown_ = kStartSeconds; }
    float GetCountdown() const { return countdown_; }

private:
    void Frame(float seconds);

    CActorManagerClientInfo clientInfo_;
    CPanelText text_;
    uint32_t fontReference_;
    float countdown_ = kStartSeconds;
    std::array<uint32_t, kTargets> targetReferences_;
    std::array<IRVClient*, kTargets> targets_{};
    uint32_t tickSoundReference_;
    uint32_t startSoundReference_;
    CSoundInstance tickSound_;
    CSoundInstance startSound_;
    IRVActorManager* actors_ = nullptr;
};
