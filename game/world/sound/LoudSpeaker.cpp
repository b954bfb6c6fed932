/*
 * Plays a looping sound sequence from a position that can move along a track. Link registers the
 * speaker, places it and binds the sequence to its position; each update message then runs Step.
 * One ramp, loop_, drives both the track and the sequence, which keeps them in step. linked_
 * guards updates and the destructor, so the sequence is untouched unless Link ran to its end.
 */
#include "game/world/sound/LoudSpeaker.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "core/timer/TimerInterface.h"
#include "devices/sound/SoundSequenceRecord.h"
#include "foundation/util/ObjectArena.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/sound/SoundPropRecord.h"
#include "graphics/PhaseRampRecord.h"
#include "graphics/transform/Transformation.h"

CLoudSpeaker* CLoudSpeaker::Build(const ResourceConstruction& construction, std::string& error) {
    namespace record = loud_speaker_record;
    const ByteView r = construction.record;
    // The size check precedes the field reads in the call below.
    if (!r.Has(0, record::kSize)) {
        error = "loudspeaker record outside the image";
        return nullptr;
    }
    return construction.arena->New<CLoudSpeaker>(r, construction.key, r.U32(record::kTrackOffset),
                                                 r.Sub(record::kSequenceOffset, kSoundSequenceRecordSize),
                                                 r.Sub(record::kLoopRampOffset, kPhaseRampRecordSize));
}

CLoudSpeaker::~CLoudSpeaker() {
    // The actor-manager node leaves by itself.
    if (linked_) {
        sequence_.StopAll();
    }
}

void CLoudSpeaker::Link(const ResourceConstruction& construction) {
    clientInfo_.SetWholeTrack(this, kClientDefaultFlags, 0, key_);
    auto* actors = GetInterfaceAs<IRVActorManager>(ActorManagerId, IRVActorManagerId);
    // Without a manager, or when it refuses the registration, the speaker stays unlinked and
    // ignores updates.
    if (!actors || actors->Register(this, &clientInfo_) == 0) {
        return;
    }
    clock_ = GetInterfaceAs<IRVTimer>(GameTimerId, IRVTimerId);
    if (trackReference_ != 0) {
        track_ = ResolveAs<ITransformation>(construction.resolver, trackReference_, "loudspeaker track");
    }
    if (track_) {
        // Placed before the sequence receives the position's address, so it starts from the right
        // spot.
        transform_ = *track_->Evaluate(loop_.GetPhase());
    }
    sequence_.Link(Record(), construction.resolver, &transform_.position.x);
    linked_ = true;
}

uintptr_t CLoudSpeaker::Receive(IRVUnknown*, uint32_t message, uintptr_t, uintptr_t) {
    if (message == ActorUpdateMessage && linked_) {
        Step();
    }
    return 0;
}

void CLoudSpeaker::Step() {
    // Time comes from the game timer, not from the message; with no timer the loop stands still.
    loop_.Advance(clock_ ? static_cast<float>(clock_->GetDeltaSeconds()) : 0.0f);
    if (track_) {
        transform_ = *track_->Evaluate(loop_.GetPhase());
    }
    sequence_.AdvanceTo(loop_.GetPhase());
    // The rewind comes after AdvanceTo, so the next pass starts from phase 0.
    if (loop_.HasOverflowed()) {
        sequence_.Seek(0.0f);
    }
}
