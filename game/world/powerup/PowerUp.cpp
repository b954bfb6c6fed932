#include "game/world/powerup/PowerUp.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "core/scope/ScopeManager.h"
#include "core/scope/ScopeMessages.h"
#include "devices/sound/SampleDescriptor.h"
#include "foundation/util/ObjectArena.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/collision/LogicCollisionSystem.h"
#include "game/world/event/EmbeddedCharacter.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/powerup/PowerUpRecord.h"
#include "graphics/PhaseRampRecord.h"
#include "graphics/character/Character.h"
#include "graphics/system3d/Truncate.h"
#include "graphics/transform/Transformation.h"

namespace record = power_up_record;

namespace {

IRVLogicCollisionSystem* LogicCollision() {
    return GetInterfaceAs<IRVLogicCollisionSystem>(LogicCollisionSystemId, IRVLogicCollisionSystemId);
}

uintptr_t Amount(int16_t amount) {
    return static_cast<uintptr_t>(static_cast<uint32_t>(static_cast<int32_t>(amount)));
}

} // namespace

CPowerUp* CPowerUp::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView r = construction.record;
    if (!r.Has(0, record::kSize)) {
        error = "power-up record outside the image";
        return nullptr;
    }
    const int32_t offset = r.I32(record::kCharacterOffset);
    CCharacter* character = nullptr;
    if (offset < 0 ||
        !BindEmbeddedCharacter(r, static_cast<uint32_t>(offset), *construction.arena, character, error)) {
        if (error.empty()) {
            error = "power-up character outside the record";
        }
        return nullptr;
    }
    return construction.arena->New<CPowerUp>(r, construction.key, character);
}

CPowerUp::CPowerUp(ByteView r, uint32_t key, CCharacter* character)
    : CAbsActor(r), key_(key), character_(character), trackReference_(r.U32(record::kTrackOffset)),
      score_(r.I16(record::kScoreOffset)), lives_(r.I16(record::kLivesOffset)),
      health_(r.I16(record::kHealthOffset)), checkpoint_(r.U8(record::kCheckpointOffset) != 0),
      state_(static_cast<State>(r.I32(record::kStateOffset))),
      appearDuration_(r.F32(record::kAppearDurationOffset)),
      appearByDisplacement_(r.I32(record::kAppearModeOffset) != 0),
      livesSoundReference_(r.U32(record::kLivesSoundOffset)),
      healthSoundReference_(r.U32(record::kHealthSoundOffset)),
      checkpointSoundReference_(r.U32(record::kCheckpointSoundOffset)),
      ramp_(r.Sub(record::kRampOffset, kPhaseRampRecordSize)) {
    transform_.rotation.SetIdentity();
    clientInfo_.ReadStoredWindow(r.From(record::kClientInfoOffset));
    if (state_ < Idle || state_ > Appearing) {
        state_ = Idle;
    }
}

CPowerUp::~CPowerUp() {
    // Looked up again: at shutdown the manager may be gone before the scopes.
    if (collector_ && actors_ && ActorManager() == actors_) {
        actors_->Kill(key_);
    }
}

IRVActorManager* CPowerUp::ActorManager() const {
    return GetInterfaceAs<IRVActorManager>(ActorManagerId, IRVActorManagerId);
}

void CPowerUp::Link(const ResourceConstruction& construction) {
    scope_ = construction.resolver;
    clientInfo_.SetClient(this, kClientWantsUpdate | kClientWantsDraw, 0, key_);
    actors_ = ActorManager();
    if (actors_) {
        actors_->Register(this, &clientInfo_);
    }
    // The stored collect-sound word is never taken: without a checkpoint, lives or health there is none.
    uint32_t sound = 0;
    if (checkpoint_) {
        sound = checkpointSoundReference_;
    } else if (lives_ != 0) {
        sound = livesSoundReference_;
    } else if (health_ != 0) {
        sound = healthSoundReference_;
    }
    if (sound != 0) {
        collectSound_.Bind(ResolveAs<CSampleDescriptor>(scope_, sound, "power-up collect sound"));
    }
    collectSound_.SetPosition(&transform_.position.x);
}

ObjectTransform* CPowerUp::GetTransform() {
    ObjectTransform* part = character_ ? character_->GetPartPose(0) : nullptr;
    return part ? part : &transform_;
}

uintptr_t CPowerUp::Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t) {
    switch (message) {
    case ActorWakeMessage:
        Wake();
        break;
    case ActorDeactivateMessage:
        if (IRVLogicCollisionSystem* logic = LogicCollision()) {
            logic->Remove(&logicNode_);
        }
        break;
    case ActorActivateMessage:
        if (IRVLogicCollisionSystem* logic = LogicCollision(); logic && logicNode_.descriptor) {
            logic->Add(&logicNode_);
        }
        break;
    case ActorUpdateMessage:
        Update(*reinterpret_cast<const float*>(p1));
        break;
    case ActorDrawMessage:
        if (character_ && state_ != Gone && state_ != Hidden) {
            character_->DrawParts();
        }
        break;
    case SpawnAtSenderMessage:
        if (state_ == Hidden) {
            if (auto* carrier = QueryAs<IRVActor>(sender, IRVActorId)) {
                AppearAt(carrier);
            }
        }
        break;
    case ContactMessage:
        if (state_ == Idle || state_ == Appearing) {
            if (auto* collector = QueryAs<IRVActor>(sender, IRVActorId)) {
                Collect(collector);
            }
        }
        break;
    default:
        break;
    }
    return 0;
}

void CPowerUp::Hide() {
    state_ = Hidden;
    if (woken_) {
        collision_.SetEnabled(0);
    }
}

void CPowerUp::SetActivityWindow(float start, float end) {
    clientInfo_.SetWindow(TruncateToInt32(start), TruncateToInt32(end));
}

void CPowerUp::Wake() {
    woken_ = true;
    if (character_ && !characterLinked_) {
        character_->Link(scope_);
        characterLinked_ = true;
    }
    track_ = ResolveAs<ITransformation>(scope_, trackReference_, "power-up track");
    ramp_.SetDuration(kIdleLoopSeconds);
    if (track_) {
        transform_ = *track_->Evaluate(1.0f);
    }
    if (character_) {
        collision_.BindCharacter(character_, &transform_.position);
        logicNode_.descriptor = &collision_;
        logicNode_.owner = this;
    }
    SetState(state_);
}

void CPowerUp::SetState(State state) {
    state_ = state;
    switch (state) {
    case Idle:
        collision_.SetEnabled(1);
        SetClip(kIdleClip, kIdleLoopSeconds);
        break;
    case Collected:
        collision_.SetEnabled(0);
        SetClip(kCollectClip, ClipLength(kCollectClip));
        break;
    case Gone:
        break;
    case Hidden:
        collision_.SetEnabled(0);
        break;
    case Appearing: {
        collision_.SetEnabled(0);
        appearElapsed_ = 0.0f;
        appearStart_ = transform_.position;
        const Vector3 rest = TrackPosition(1.0f);
        if (appearByDisplacement_) {
            Vector3 move;
            Vector3Subtract(move, rest, TrackPosition(0.0f));
            Vector3Add(appearEnd_, appearStart_, move);
        } else {
            appearEnd_ = rest;
        }
        SetClip(kAppearClip, appearDuration_);
        break;
    }
    }
}

// The character shows the clip from its start, posed at the placement; the ramp runs over the duration.
void CPowerUp::SetClip(int32_t clip, float duration) {
    if (character_) {
        character_->SetCurrentSet(clip);
    }
    rampLength_ = duration;
    ramp_.SetDuration(duration);
    ramp_.SetPhase(0.0f);
    if (character_) {
        character_->SetPhase(ramp_.GetPhase());
    }
    Pose();
}

float CPowerUp::ClipLength(int32_t clip) {
    if (!character_) {
        return 0.0f;
    }
    character_->SetCurrentSet(clip);
    return character_->GetDuration();
}

void CPowerUp::Pose() {
    if (character_) {
        character_->PoseAtPlacement(transform_);
    }
}

Vector3 CPowerUp::TrackPosition(float phase) const {
    return track_ ? track_->Evaluate(phase)->position : transform_.position;
}

void CPowerUp::Update(float dt) {
    ramp_.Advance(dt);
    Pose();
    if (character_) {
        character_->SetPhase(ramp_.GetPhase());
    }
    // A collect clip of no length (no character) is over at the first update.
    if (state_ == Collected && (ramp_.HasOverflowed() || !(rampLength_ > 0.0f))) {
        SetState(Gone);
        collector_ = nullptr;
        if (IRVActorManager* actors = ActorManager()) {
            actors->Kill(key_);
        }
        if (checkpoint_) {
            if (auto* scopes = GetInterfaceAs<IRVScopeManager>(ScopeManagerId, IRVScopeManagerId)) {
                scopes->Receive(this, SaveStateMessage, 0, 0);
            }
        }
    } else if (state_ == Appearing) {
        const float t = appearDuration_ > 0.0f ? appearElapsed_ / appearDuration_ : 1.0f;
        Vector3 travel;
        Vector3Subtract(travel, appearEnd_, appearStart_);
        Vector3MulScalar(travel, travel, t);
        Vector3Add(transform_.position, appearStart_, travel);
        appearElapsed_ += dt;
        if (appearElapsed_ > appearDuration_) {
            transform_.position = appearEnd_;
            SetState(Idle);
        } else if (appearElapsed_ > appearDuration_ * 0.5f) {
            collision_.SetEnabled(1);
        }
        Pose();
    }
}

void CPowerUp::Collect(IRVActor* collector) {
    SetState(Collected);
    if (collectSound_.GetParams()) {
        collectSound_.Play();
    }
    collector_ = collector;
    collision_.SetEnabled(0);
    const struct {
        uint32_t message;
        int16_t amount;
    } gifts[] = {{AddScoreMessage, score_}, {AddLifeMessage, lives_}, {AddHealthMessage, health_}};
    for (const auto& gift : gifts) {
        if (gift.amount != 0) {
            collector->Receive(this, gift.message, Amount(gift.amount), 0);
        }
    }
}

void CPowerUp::AppearAt(IRVActor* carrier) {
    transform_ = *carrier->GetTransform();
    Pose();
    collision_.UpdateBones();
    SetState(Appearing);
}
