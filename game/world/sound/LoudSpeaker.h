#pragma once

#include "devices/sound/SoundSequence.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/actor/ActorManagerClientInfo.h"
#include "graphics/PhaseRamp.h"

#include <cstdint>
#include <string>

class IRVTimer;
class ITransformation;

// An actor that loops along a transformation track and plays a timed sound sequence in step with its
// loop, the sounds placed at its moving position (class id 10501). Its time is the game clock's.
class CLoudSpeaker final : public CAbsActor {
public:
    // Null with the reason when the record does not fit the image.
    static CLoudSpeaker* Build(const ResourceConstruction& construction, std::string& error);

    CLoudSpeaker(ByteView record, uint32_t key, uint32_t track, ByteView sequence, ByteView loopRamp)
        : CAbsActor(record), key_(key), trackReference_(track), sequence_(sequence), loop_(loopRamp) {}
    ~CLoudSpeaker() override;

    // Registers; unless its id was killed, links the sequence at its position on the track.
    void Link(const ResourceConstruction& construction) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    ActorKind GetKind() override { return ActorKind::LoudSpeaker; }
    ObjectTransform* GetTransform() override { return &transform_; }

    float GetPhase() const { return loop_.GetPhase(); }
    const CSoundSequence& GetSequence() const { return sequence_; }

private:
    void Step();

    uint32_t key_;
    uint32_t trackReference_;
    CSoundSequence sequence_;
    CPhaseRamp loop_;
    ObjectTransform transform_{};
    ITransformation* track_ = nullptr;
    IRVTimer* clock_ = nullptr;
    bool linked_ = false;
    CActorManagerClientInfo clientInfo_;
};
