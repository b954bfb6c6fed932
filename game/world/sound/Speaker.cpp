/*
 * Plays one sample at a fixed place, driven by the actor manager's updates. Link evaluates the
 * placement, binds the sample and registers the client info, after which every update message runs
 * Step. SpeakerPlayMessage just sets flags, so the sound itself starts in a later Step.
 */
#include "game/world/sound/Speaker.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "core/timer/TimerInterface.h"
#include "devices/sound/SampleDescriptor.h"
#include "foundation/util/ObjectArena.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/sound/SoundPropRecord.h"
#include "graphics/transform/Transformation.h"

CSpeaker* CSpeaker::Build(const ResourceConstruction& construction, std::string& error) {
    namespace record = speaker_record;
    const ByteView r = construction.record;
    if (!r.Has(0, record::kSize)) {
        error = "speaker record outside the image";
        return nullptr;
    }
    return construction.arena->New<CSpeaker>(construction.key, r.U32(record::kPlacementOffset),
                                             r.U32(record::kSampleOffset), r.I32(record::kLoopOffset) != 0,
                                             r.I32(record::kActiveOffset) != 0);
}

CSpeaker::~CSpeaker() {
    // The actor-manager node leaves by itself.
    sound_.Stop();
}

void CSpeaker::Link(const ResourceConstruction& construction) {
    clientInfo_.SetWholeTrack(this, kClientWantsUpdate | kClientWantsDraw, 0, key_);
    auto* placement =
        ResolveAs<ITransformation>(construction.resolver, placementReference_, "speaker placement");
    sound_.Bind(ResolveAs<CSampleDescriptor>(construction.resolver, sampleReference_, "speaker sample"));
    if (placement) {
        // Evaluated once, at phase 0: the speaker does not follow a transformation that moves.
        // Without a placement, placement_ keeps its initial value.
        placement_ = *placement->Evaluate(0.0f);
    }
    sound_.SetPosition(&placement_.position.x);
    clock_ = GetInterfaceAs<IRVTimer>(GameTimerId, IRVTimerId);
    if (auto* actors = GetInterfaceAs<IRVActorManager>(ActorManagerId, IRVActorManagerId)) {
        actors->Register(this, &clientInfo_);
    }
    firstPlay_ = true;
}

uintptr_t CSpeaker::Receive(IRVUnknown*, uint32_t message, uintptr_t, uintptr_t) {
    if (message == ActorUpdateMessage) {
        Step();
    } else if (message == SpeakerPlayMessage) {
        active_ = true;
        // Lets a one-shot that has already ended play again. If the sample is still playing, the
        // flag waits and gives one more play after it ends.
        firstPlay_ = true;
    }
    return 0;
}

void CSpeaker::Step() {
    // A running clock may advance by no tick in a short frame; only a stopped clock silences the speaker.
    if (!clock_ || !clock_->IsRunning()) {
        sound_.Stop();
        return;
    }
    if (!active_ || sound_.IsPlaying()) {
        return;
    }
    // A one-shot takes two passes: the first plays it and clears firstPlay_, and the first one
    // after it has ended finds neither flag set and clears active_.
    if (firstPlay_) {
        sound_.Play();
        firstPlay_ = false;
    } else if (loop_) {
        sound_.Play();
    } else {
        active_ = false;
    }
}
