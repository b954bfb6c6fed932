/*
 * Runs an actor whose conduct comes from exchangeable behaviour objects: messages turn into event
 * bits, and the current behaviour names its successor for each. Build reads the record, Link turns
 * references into objects and Wake begins the first behaviour; updates and damage rely on what
 * these steps fill in, so their order matters. Later changes go through RaiseEvent, where
 * SetBehaviour swaps the behaviour and SettleState then refreshes eventMask_, which decides what
 * Receive, Update, Damage and Contact may raise. Posing, the collision boxes and distance-driven
 * animation share transform_ and previousPosition_.
 */
#include "game/world/stateactor/StateActor.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "devices/sound/SampleDescriptor.h"
#include "foundation/math/Matrix33.h"
#include "foundation/util/ObjectArena.h"
#include "foundation/util/Trace.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/behaviour/StateActorBehavior.h"
#include "game/world/collision/LogicCollisionSystem.h"
#include "game/world/event/EmbeddedCharacter.h"
#include "game/world/event/EventSequence.h"
#include "game/world/event/RecordTable.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/physics/PhysicCollisionSystem.h"
#include "game/world/state/CurrentDifficulty.h"
#include "game/world/stateactor/CarriedPickUp.h"
#include "game/world/stateactor/CheckpointWord.h"
#include "game/world/stateactor/StateActorRecord.h"
#include "game/world/stateactor/StateDamage.h"
#include "game/world/stateactor/StoredRamp.h"
#include "graphics/camera/Visual.h"
#include "graphics/character/Character.h"
#include "graphics/transform/Transformation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace record = state_actor_record;
namespace event = behavior_event;

namespace {

// A chain of died transitions longer than this is taken for a cycle and left where it stands.
constexpr int kDiedChainLimit = 32;
// The effect point lies this far above the hit.
constexpr float kEffectHeight = 150.0f;
// A flickering state shows the actor while trunc(state time x this) is odd.
constexpr float kFlickerRate = 12.0f;
// Both limits are in turns, as Aim works in turns: 0.12 is 43.2 degrees to either side and 0.1 is
// 36 degrees up or down.
constexpr float kAimYawLimit = 0.12f;
constexpr float kAimPitchLimit = 0.1f;

// An animation whose part set has flag bit 0 moves the character: its ramp runs over the movement's length.
bool AnimationMoves(const ICharacter& character) {
    return character.IsLooping() != 0;
}

float Distance(const Vector3& a, const Vector3& b) {
    Vector3 d;
    return std::sqrt(Vector3LengthSquared(Vector3Subtract(d, a, b)));
}

// Moves value toward target by at most step without passing it.
float StepToward(float value, float target, float step) {
    return value + std::clamp(target - value, -step, step);
}

IRVActor* AsActor(IRVUnknown* object) {
    return QueryAs<IRVActor>(object, IRVActorId);
}

} // namespace

// Returns null with the reason in error when a part of the record does not fit. The size check
// comes first because the fixed-offset reads after it rely on it.
CStateActor* CStateActor::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView r = construction.record;
    if (!r.Has(0, record::kSize)) {
        error = "state actor record outside the image";
        return nullptr;
    }
    ObjectArena& arena = *construction.arena;
    CCharacter* main = nullptr;
    CCharacter* death = nullptr;
    CCharacter* extra = nullptr;
    if (!BindEmbeddedCharacter(r, r.U32(record::kMainCharacterOffset), arena, main, error) ||
        !BindEmbeddedCharacter(r, r.U32(record::kDeathCharacterOffset), arena, death, error) ||
        !BindEmbeddedCharacter(r, r.U32(record::kExtraCharacterOffset), arena, extra, error)) {
        return nullptr;
    }
    RecordTable carried;
    if (!ReadRecordTable(r, record::kCarriedOffset, record::kCarriedEntrySize, carried)) {
        error = "state actor carried table outside the image";
        return nullptr;
    }
    // Failure is read from error and not from the pointer, so error must be empty when Build is
    // called; text left from an earlier call would make it return null here.
    auto* sequence = arena.Make<CEventSequence>(r.From(record::kEventSequenceOffset), arena, error);
    if (!error.empty()) {
        return nullptr;
    }
    auto* actor = arena.New<CStateActor>(r, construction.key, main, death, extra, sequence);
    // Only the references are stored now. Link fills in the client and pickUp of each entry, once
    // a resolver is at hand.
    actor->carried_ = arena.NewArray<Carried>(carried.count);
    for (size_t i = 0; i < carried.count; ++i) {
        actor->carried_[i].reference = carried.entries.U32(i * record::kCarriedEntrySize);
    }
    return actor;
}

// Copies the stored scalars and keeps references unresolved for Link. The health is three values,
// one of which Wake picks by difficulty. axisBox_ gets the addresses of transform_.position,
// previousPosition_ and extent_, not their values, so the actor has to stay where it was built.
CStateActor::CStateActor(ByteView r, uint32_t key, CCharacter* mainCharacter, CCharacter* deathCharacter,
                         CCharacter* extraCharacter, CEventSequence* eventSequence)
    : CAbsActor(r), key_(key), initialBehaviourReference_(r.U32(record::kInitialBehaviourOffset)),
      storedHealth_{r.I32(record::kHealthOffset), r.I32(record::kHealthOffset + 4),
                    r.I32(record::kHealthOffset + 8)},
      animationStart_(r.F32(record::kAnimationStartOffset)),
      placementStart_(r.F32(record::kPlacementStartOffset)),
      placementReference_(r.U32(record::kPlacementOffset)), damageKind_(r.I32(record::kDamageKindOffset)),
      checkpointFlag_(r.I32(record::kCheckpointFlagOffset)), aimedPart_(r.I32(record::kAimedPartOffset)),
      bodyShape_(r.I32(record::kBodyShapeOffset)), boxWidth_(r.F32(record::kBoxWidthOffset)),
      boxHeight_(r.F32(record::kBoxHeightOffset)), checkpointWord_(r.U32(record::kCheckpointWordOffset)),
      inactive_(r.I32(record::kInactiveOffset)), killOnUnload_(r.I32(record::kKillOnUnloadOffset)),
      soundReference_(r.U32(record::kSoundOffset)),
      hitEffectReferences_{r.U32(record::kHitEffectsOffset), r.U32(record::kHitEffectsOffset + 4)},
      deathEffectReferences_{r.U32(record::kDeathEffectsOffset), r.U32(record::kDeathEffectsOffset + 4)},
      mainCharacter_(mainCharacter), deathCharacter_(deathCharacter), extraCharacter_(extraCharacter),
      eventSequence_(eventSequence), animation_(StoredRamp(r, record::kAnimationRampOffset)),
      placementRamp_(StoredRamp(r, record::kPlacementRampOffset)),
      axisBox_(&transform_.position, &previousPosition_, &extent_) {
    clientInfo_.ReadStoredWindow(r.From(record::kClientInfoOffset));
    transform_.rotation.SetIdentity();
    // Only the rotation of the effect transform is stored data; Damage writes the position for
    // each hit it shows.
    r.Read(record::kEffectTransformOffset + offsetof(ObjectTransform, rotation), effectTransform_.rotation);
}

// Kills by key_ when the record asks for it. With no manager found there is nothing to tell, hence
// the test of actors_.
CStateActor::~CStateActor() {
    if (killOnUnload_ != 0 && actors_) {
        actors_->Kill(key_);
    }
}

// Resolves services and references, then prepares shapes, effects and carried objects. The order
// counts: characters are linked before one is posed, and the placement is evaluated before that
// pose uses transform_. The first behaviour is only looked up here; Wake begins it.
void CStateActor::Link(const ResourceConstruction& construction) {
    IRVScopeProxy* resolver = construction.resolver;
    ResolveOwner(resolver);
    actors_ = GetInterfaceAs<IRVActorManager>(ActorManagerId, IRVActorManagerId);
    logic_ = GetInterfaceAs<IRVLogicCollisionSystem>(LogicCollisionSystemId, IRVLogicCollisionSystemId);
    physics_ = GetInterfaceAs<IRVPhysicCollisionSystem>(PhysicCollisionSystemId, IRVPhysicCollisionSystemId);
    eventSequence_->Resolve(resolver);

    clientInfo_.SetClient(this, kClientDefaultFlags, 0, key_);

    for (CCharacter* character : {mainCharacter_, deathCharacter_, extraCharacter_}) {
        if (character) {
            character->Link(resolver);
        }
    }
    placement_ = ResolveAs<ITransformation>(resolver, placementReference_, "state actor placement");
    if (placement_) {
        // Phase 0 gives the collision shapes a place to start from. Wake evaluates the placement
        // again at the stored start phase.
        transform_ = *placement_->Evaluate(0.0f);
    }
    if (mainCharacter_) {
        mainCharacter_->PoseAtPlacement(transform_);
        collider_.BindCharacter(mainCharacter_, &transform_.position);
        logicNode_.descriptor = &collider_;
        logicNode_.owner = this;
        movingBoxElement_.descriptor = &movingBox_;
        movingBoxElement_.owner = this;
        SourceMovingBox();
        // Sourcing the box also enables it, so it has to be switched off afterwards. ChooseBody
        // turns it on when a behaviour wants a body.
        movingBox_.SetEnabled(0);
        movingBox_.Update();
    }
    axisBoxElement_.descriptor = &axisBox_;
    axisBoxElement_.owner = this;
    axisBox_.SetEnabled(0);

    if (soundReference_ != 0) {
        sound_.Bind(ResolveAs<CSampleDescriptor>(resolver, soundReference_, "state actor sound sample"));
        hasSound_ = sound_.GetParams() != nullptr;
    }
    for (size_t i = 0; i < hitEffects_.size(); ++i) {
        if (hitEffectReferences_[i] != 0) {
            hitEffects_[i] = ResolveAs<IVisual>(resolver, hitEffectReferences_[i], "state actor hit effect");
        }
        if (deathEffectReferences_[i] != 0) {
            deathEffects_[i] =
                ResolveAs<IVisual>(resolver, deathEffectReferences_[i], "state actor death effect");
        }
    }
    // The box is centred on the position in x and y and stands on it in z: width 80 and height 200
    // give (-40, -40, 0) to (40, 40, 200).
    extent_.min = {-boxWidth_ * 0.5f, -boxWidth_ * 0.5f, 0.0f};
    extent_.max = {boxWidth_ * 0.5f, boxWidth_ * 0.5f, boxHeight_};

    // A carried object may be a client, a pick-up, both or neither, and each cast leaves null
    // where it does not apply. ReleaseCarried uses the client side, Activate the pick-up side.
    // Pick-ups take over this actor's activity window.
    for (Carried& carried : carried_) {
        auto* object = ResolveObject(resolver, carried.reference, "state actor carried object");
        carried.client = dynamic_cast<IRVClient*>(object);
        carried.pickUp = dynamic_cast<ICarriedPickUp*>(object);
        if (carried.pickUp) {
            carried.pickUp->SetActivityWindow(static_cast<float>(clientInfo_.windowStart),
                                              static_cast<float>(clientInfo_.windowEnd));
        }
    }
    if (initialBehaviourReference_ != 0) {
        current_ =
            ResolveAs<IRVStateActorBehavior>(resolver, initialBehaviourReference_, "state actor behaviour");
    }
    // Registration comes last, when the client node, the shapes and the first behaviour are
    // already set up.
    if (IsFree() && actors_) {
        actors_->Register(this, &clientInfo_);
    }
}

ICharacter* CStateActor::GetMainCharacter() {
    return mainCharacter_;
}

// While inactive_ is set, gameplay, update and draw messages are dropped, but save, restore, wake,
// activate, deactivate and the id query still work; without that exception an inactive actor could
// not be activated again. The result is 0 except for the save and the id query.
uintptr_t CStateActor::Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) {
    const bool active = inactive_ == 0;
    switch (message) {
    case TriggerMessage:
        if (active && (eventMask_ & event::kTrigger)) {
            RaiseEvent(event::kTrigger, 0);
        }
        break;
    case SpawnAtSenderMessage:
        if (active) {
            SpawnAtSender(sender);
        }
        break;
    case DamageMessage:
        if (active && p1) {
            Damage(sender, *reinterpret_cast<const DamageRecord*>(p1));
        }
        break;
    case SignalMessage:
        if (active && (eventMask_ & event::kSignal)) {
            // The signal's p1 travels on as the parameter with which the behaviour chooses its
            // transition.
            RaiseEvent(event::kSignal, static_cast<uint32_t>(p1));
        }
        break;
    case SaveStateMessage:
        return SaveCheckpointWord(checkpointFlag_ != 0, checkpointWord_, p1);
    case RestoreStateMessage:
        Restore(reinterpret_cast<const uint8_t*>(p1));
        break;
    case ActorWakeMessage:
        Wake();
        break;
    case ActorDeactivateMessage:
        Deactivate();
        break;
    case ActorActivateMessage:
        Activate();
        break;
    case ActorUpdateMessage:
        if (active) {
            Update(p1, p2);
        }
        break;
    case ActorPostUpdateMessage:
        if (active) {
            PostUpdate(p1, p2);
        }
        break;
    case ActorDrawMessage:
        if (active) {
            Draw(p1, p2);
        }
        break;
    case ActorQueryIdMessage:
        if (p1) {
            *reinterpret_cast<uint32_t*>(p1) = key_;
        }
        return 1;
    case ContactMessage:
        if (active && p1) {
            Contact(sender, *reinterpret_cast<const ContactRecord*>(p1));
        }
        break;
    default:
        break;
    }
    return 0;
}

// Returns 1 when a transition was taken, 0 when there is none or the nesting guard refuses. The
// target is looked up before Enter, so an event without a transition leaves no Leave owing.
// SettleState must follow SetBehaviour, because only it loads the new event mask.
int32_t CStateActor::RaiseEvent(uint32_t eventBits, uint32_t param) {
    IRVStateActorBehavior* target = current_ ? current_->GetTransition(eventBits, param) : nullptr;
    if (!target || !nesting_.Enter("CStateActor", key_)) {
        return 0;
    }
    SetBehaviour(target);
    SettleState();
    nesting_.Leave();
    return 1;
}

// Needs a behaviour that is not null. The old one ends while still current, and the new one is
// current before its Begin, so a call back into the actor from either finds the matching
// behaviour. A transition to the same behaviour ends and begins it again.
void CStateActor::SetBehaviour(IRVStateActorBehavior* behaviour) {
    if (current_) {
        current_->End();
    }
    current_ = behaviour;
    behaviour->Begin(this);
    stateTime_ = 0.0f;
    ApplyAnimation(behaviour->GetAnimationIndex());
    ChooseBody(*behaviour);
    if (behaviour->GetOption() != 0) {
        ReleaseCarried();
    }
}

// Completes an entry and follows died transitions while health is 0 or less. With health 0, if A
// listens for died and leads to B, and B does not listen, B becomes current and FinishEntry runs
// for B. If A listens but has no died transition, the actor stays in A and FinishEntry is skipped.
void CStateActor::SettleState() {
    for (int chain = 0; current_; ++chain) {
        animation_.Advance(0.0f);
        ApplyAnimation(current_->GetAnimationIndex());
        eventMask_ = current_->GetEventMask();
        stateTime_ = 0.0f;
        if ((eventMask_ & event::kDied) == 0 || health_ > 0) {
            FinishEntry();
            return;
        }
        IRVStateActorBehavior* died = current_->GetTransition(event::kDied, 0);
        if (!died) {
            return;
        }
        // chain starts at 0, so 32 died transitions are taken and the 33rd is refused.
        if (chain == kDiedChainLimit) {
            TraceFormat("CStateActor 0x%08X: died transitions do not settle\n", key_);
            return;
        }
        SetBehaviour(died);
    }
}

// Setting previousPosition_ to the present position drops any distance covered before the entry,
// which would otherwise drive a moving animation in the next Update. The phase is set before
// posing, and the box is updated after it to match the new pose.
void CStateActor::FinishEntry() {
    previousPosition_ = transform_.position;
    if (mainCharacter_) {
        mainCharacter_->SetPhase(animation_.GetPhase());
        mainCharacter_->PoseAtPlacement(transform_);
        movingBox_.Update();
    }
}

// Selects the animation set and gives the ramp its length. A negative index disables the character
// collider and leaves the set and ramp as they were.
void CStateActor::ApplyAnimation(int32_t index) {
    if (!mainCharacter_) {
        return;
    }
    if (index < 0) {
        collider_.SetEnabled(0);
        return;
    }
    collider_.SetEnabled(1);
    mainCharacter_->SetCurrentSet(index);
    if (AnimationMoves(*mainCharacter_)) {
        // The duration of a moving animation is a distance: a movement of (3, 4, 0) gives 5.
        // Update therefore has to advance this ramp by distance travelled and not by time.
        animation_.SetDuration(std::sqrt(Vector3LengthSquared(*mainCharacter_->GetSetVector())));
    } else {
        animation_.SetDuration(mainCharacter_->GetDuration());
    }
    mainCharacter_->PoseAtPlacement(transform_);
    // The bone shapes are refreshed after posing, since they depend on the pose just made.
    collider_.UpdateBones();
}

void CStateActor::KillSelf() {
    if (actors_) {
        actors_->Kill(key_);
    }
}

// Draw shows the extra character while wordB is not 0, and Contact copies wordC into
// ignoreProtection of the touch damage it sends.
void CStateActor::SetStateWords(int32_t collisionMode, uint32_t wordB, uint32_t wordC) {
    collisionMode_ = collisionMode;
    showExtra_ = wordB;
    pierce_ = wordC;
}

// Collision mode 0 turns both boxes off. Otherwise bodyShape_ picks the upright box or, at 0, the
// moving box, which needs a main character and an animation index of 0 or more. If those are
// missing, both boxes keep the setting they had.
void CStateActor::ChooseBody(IRVStateActorBehavior& behaviour) {
    if (behaviour.GetCollisionMode() == 0) {
        movingBox_.SetEnabled(0);
        axisBox_.SetEnabled(0);
    } else if (bodyShape_ != 0) {
        axisBox_.SetEnabled(1);
    } else if (mainCharacter_ && behaviour.GetAnimationIndex() >= 0) {
        SourceMovingBox();
        movingBox_.Update();
    }
}

// The source enables the moving box and takes its placement.
void CStateActor::SourceMovingBox() {
    // The first child of the character collider serves as the source; without children the whole
    // collider does.
    ICollD* firstPart = collider_.GetChild(0);
    movingBox_.SetSource(firstPart ? firstPart : &collider_);
}

// Sends each carried client the spawn message with this actor as sender. A carried state actor
// that listens for it then takes over this actor's transform. The list is kept, so entering
// another behaviour with the option set sends the messages again.
void CStateActor::ReleaseCarried() {
    for (const Carried& carried : carried_) {
        if (carried.client) {
            carried.client->Receive(this, SpawnAtSenderMessage, 0, 0);
        }
    }
}

// Sets health, ramps and placement before the first behaviour begins, since SettleState tests
// health_ and the poses use transform_.
void CStateActor::Wake() {
    woken_ = true;
    const size_t difficulty = CurrentDifficultyIndex();
    maxHealth_ = health_ = storedHealth_[difficulty];
    stateTime_ = 0.0f;
    // The largest serial stands for no hit yet, so a first hit numbered 0 is not mistaken for a
    // repeat.
    lastSerial_ = std::numeric_limits<uint32_t>::max();
    // Start values are stored in percent: 25 becomes phase 0.25.
    animation_.SetPhase(animationStart_ * 0.01f);
    animation_.SetMode(0);
    placementRamp_.SetPhase(placementStart_ * 0.01f);
    placementRamp_.SetMode(0);
    if (placement_) {
        transform_ = *placement_->Evaluate(placementRamp_.GetPhase());
    }
    if (!current_) {
        return;
    }
    // Begin is called directly because SetBehaviour would first end a behaviour that has not
    // begun. The steps after it are the same as there.
    current_->Begin(this);
    stateTime_ = 0.0f;
    ApplyAnimation(current_->GetAnimationIndex());
    ChooseBody(*current_);
    if (current_->GetOption() != 0) {
        ReleaseCarried();
    }
    SettleState();
}

void CStateActor::PassToClient(uint32_t message, uintptr_t p1, uintptr_t p2) {
    if (IRVClient* client = current_ ? current_->GetClient() : nullptr) {
        client->Receive(this, message, p1, p2);
    }
}

// Advances animation, then state time, then the behaviour, then the aim. Either event raised on
// the way may replace current_ and eventMask_, so later steps read them afresh instead of keeping
// copies.
void CStateActor::Update(uintptr_t p1, uintptr_t p2) {
    PassToClient(ActorUpdateMessage, p1, p2);
    movingBox_.Update();
    float dt = p1 ? *reinterpret_cast<const float*>(p1) : 0.0f;
    // Written as a negation so that NaN fails too. A step of 0.03 is kept, while 1.5 or NaN counts
    // as 0.
    if (!(dt <= 1.0f)) {
        dt = 0.0f;
    }
    timeStep_ = dt;
    // Matches the unit ApplyAnimation chose for the duration. A moving animation goes from (0, 0,
    // 0) to (3, 4, 0) with a step of 5, whatever the time step, and stands still when the actor
    // does.
    float step = mainCharacter_ && AnimationMoves(*mainCharacter_)
                     ? Distance(transform_.position, previousPosition_)
                     : dt;
    if (current_ && current_->IsReversed() != 0) {
        step = -step;
    }
    animation_.Advance(step);
    // Recorded after the distance was taken and before the behaviour's own update, so movement
    // made there counts in the next step.
    previousPosition_ = transform_.position;
    if ((eventMask_ & event::kAnimationEnded) && animation_.HasOverflowed()) {
        RaiseEvent(event::kAnimationEnded, 0);
    }
    // If the animation's end has just changed the behaviour, stateTime_ was reset to 0 and the new
    // state starts with this dt. The time-out test is strict: a limit of 2.0 is passed once the
    // time exceeds 2.0.
    stateTime_ += dt;
    if ((eventMask_ & event::kTimeout) && current_ && current_->GetFloatParam() < stateTime_) {
        RaiseEvent(event::kTimeout, 0);
    }
    if (mainCharacter_) {
        mainCharacter_->SetPhase(animation_.GetPhase());
    }
    if (current_) {
        current_->Update(dt);
    }
    // Part -1 means that nothing is aimed. Aim relies on this test for a main character.
    if (aimedPart_ != -1 && mainCharacter_) {
        Aim(dt);
    }
}

// Turns one part toward the behaviour's tracked position. All angles are in turns, and dt itself
// is the largest change per call, so the aim moves at one turn per unit of time at most.
void CStateActor::Aim(float dt) {
    const Vector3 target = current_ ? current_->GetTrackedPosition() : Vector3{0.0f, 0.0f, 0.0f};
    float pitchTarget = 0.0f;
    // A tracked position of exactly (0, 0, 0) means no target: the yaw then holds while the pitch
    // drifts back to 0.
    if (target.x != 0.0f || target.y != 0.0f || target.z != 0.0f) {
        Vector3 d;
        Vector3Subtract(d, target, transform_.position);
        if (Vector3LengthSquared(d) != 0.0f) {
            Vector3Normalize(d, d);
        }
        Vector3 forward;
        Matrix33MulVector(forward, transform_.rotation, Vector3{0.0f, -1.0f, 0.0f});
        // Heading to the target minus the actor's own, whose front is local -y. Each lies within
        // half a turn of 0, so one correction is enough: 0.45 minus -0.45 is 0.9, which becomes
        // -0.1, the short way round.
        float e = std::atan2(d.y, d.x) * kRadiansToTurns - std::atan2(forward.y, forward.x) * kRadiansToTurns;
        if (e < -0.5f) {
            e += 1.0f;
        } else if (e > 0.5f) {
            e -= 1.0f;
        }
        e = std::clamp(e, -kAimYawLimit, kAimYawLimit);
        aimYaw_ = StepToward(aimYaw_, e, dt);
        // After normalising, d.z is the sine of the elevation: 0.5 gives about 0.083 turns and
        // passes, while 1 gives 0.25 and is cut to 0.1.
        pitchTarget = std::clamp(ASinTurns(d.z), -kAimPitchLimit, kAimPitchLimit);
    }
    aimPitch_ = StepToward(aimPitch_, pitchTarget, dt);
    ObjectTransform* part = mainCharacter_->GetPartPose(aimedPart_);
    if (!part) {
        return;
    }
    Matrix33 yaw;
    Matrix33 pitch;
    Matrix33 aim;
    yaw.SetRotationYXZ(0.0f, 0.0f, aimYaw_);
    pitch.SetRotationYXZ(-aimPitch_, 0.0f, 0.0f);
    Matrix33Multiply(aim, yaw, pitch);
    // The aim is multiplied onto the rotation the part already has, so it adds to the pose instead
    // of replacing it. Applying it twice to one pose would turn the part twice.
    Matrix33Multiply(part->rotation, part->rotation, aim);
}

void CStateActor::PostUpdate(uintptr_t p1, uintptr_t p2) {
    PassToClient(ActorPostUpdateMessage, p1, p2);
    if (current_) {
        // Uses the step stored by Update, so both halves of a frame see the same limited value.
        current_->PostUpdate(timeStep_);
    }
}

void CStateActor::Draw(uintptr_t p1, uintptr_t p2) {
    // Even counts are hidden: at 0.05 the product is 0.6, which truncates to 0 and skips drawing,
    // while at 0.1 it is 1.2 and the actor shows. A hidden frame skips the client and the extra
    // character as well.
    if (current_ && current_->IsFlickering() != 0 &&
        static_cast<int64_t>(stateTime_ * kFlickerRate) % 2 == 0) {
        return;
    }
    PassToClient(ActorDrawMessage, p1, p2);
    if (current_) {
        current_->Draw();
    }
    if (extraCharacter_ && showExtra_ != 0) {
        extraCharacter_->PoseAtPlacement(transform_);
        extraCharacter_->DrawParts();
    }
}

// Handles one hit: filters it, shows its effects, lowers health and raises at most one event. A
// flickering state ignores hits, and a repeated serial is dropped so that one blow reported
// several times costs health once.
void CStateActor::Damage(IRVUnknown* sender, const DamageRecord& hit) {
    if ((current_ && current_->IsFlickering() != 0) || hit.serial == lastSerial_) {
        return;
    }
    lastSerial_ = hit.serial;
    // A part with category bit 0x20 blocks the hit, with a sound if there is one. The serial is
    // already stored, so the same blow reported for another part is dropped too.
    if (hit.touched && (hit.touched->GetCategory() & 0x20) != 0) {
        if (hasSound_) {
            sound_.SetPosition(&transform_.position.x);
            sound_.Play();
        }
        return;
    }
    Vector3 point = transform_.position;
    if (IRVActor* from = AsActor(sender)) {
        const Vector3& other = from->GetTransform()->position;
        // The effect sits halfway between both actors, then is raised: with this one at (0, 0, 0)
        // and the sender at (100, 0, 0) it appears at (50, 0, 150).
        point = {(other.x + point.x) * 0.5f, (other.y + point.y) * 0.5f, (other.z + point.z) * 0.5f};
    }
    point.z += kEffectHeight;
    effectTransform_.position = point;
    DrawEffects(hitEffects_);
    health_ = LowerHealth(health_, hit.amount);
    // Death effects and the died event need a state that listens for died. In any other state,
    // health may fall to 0 or below and the hit still counts as hurt.
    if ((eventMask_ & event::kDied) && health_ <= 0) {
        DrawEffects(deathEffects_);
        RaiseEvent(event::kDied, 0);
    } else if (eventMask_ & event::kHurt) {
        RaiseEvent(event::kHurt, 0);
    }
}

void CStateActor::DrawEffects(const std::array<IVisual*, 2>& effects) {
    for (IVisual* effect : effects) {
        if (effect) {
            effect->Draw(effectTransform_, 0, 0.0f);
        }
    }
}

// Deals touch damage if the behaviour has strength and this actor's touching part has category bit
// 0x10, then reports the contact. Strength is cut to a whole number, so 0.9 deals none; it sets
// the push, while the damage amount stays 1.
void CStateActor::Contact(IRVUnknown* sender, const ContactRecord& contact) {
    const uint32_t category = contact.own ? contact.own->GetCategory() : 0;
    const auto strength = current_ ? static_cast<int32_t>(current_->GetDifficultyValue()) : 0;
    IRVActor* other = AsActor(sender);
    if (strength > 0 && (category & 0x10) != 0 && other) {
        DamageRecord touch;
        touch.amount = 1;
        touch.push = HorizontalPush(transform_.position, other->GetTransform()->position,
                                    static_cast<float>(strength));
        touch.fatalCharacter = deathCharacter_;
        touch.fatalSequence = deathCharacter_ ? eventSequence_ : nullptr;
        touch.touched = contact.other;
        touch.ignoreProtection = pierce_;
        // The record lives on this stack frame, so the pointer is valid only during the call.
        other->Receive(this, damageKind_ != 0 ? DamageMessage : TouchDamageMessage,
                       reinterpret_cast<uintptr_t>(&touch), 0);
    }
    // Raised last, so the damage above still uses the values of the state in which the contact
    // happened. Contacts that deal no damage are reported too.
    if (eventMask_ & event::kContact) {
        RaiseEvent(event::kContact, category);
    }
}

// The event comes first and the sender's transform second, so the sender's placement overrides
// whatever the new state wrote to transform_. A sender that is not an actor leaves it alone.
void CStateActor::SpawnAtSender(IRVUnknown* sender) {
    if ((eventMask_ & event::kSpawnAtSender) == 0) {
        return;
    }
    RaiseEvent(event::kSpawnAtSender, 0);
    if (IRVActor* from = AsActor(sender)) {
        transform_ = *from->GetTransform();
    }
}

// A saved word other than 0 removes an actor that takes part in checkpoints. Otherwise a woken
// actor settles its current behaviour again, without a new Begin, and rewinds the animation; one
// not yet woken is left for Wake to set up.
void CStateActor::Restore(const uint8_t* saved) {
    if (checkpointFlag_ != 0 && RestoredCheckpointWord(saved) != 0) {
        KillSelf();
        return;
    }
    if (woken_) {
        SettleState();
        animation_.SetPhase(animationStart_ * 0.01f);
    }
}

// Puts the shapes into the collision systems and lets Receive pass gameplay messages again.
// Without a main character no shape is added, not even the upright box. Carried pick-ups are
// hidden on each activation.
void CStateActor::Activate() {
    if (mainCharacter_) {
        if (logic_) {
            logic_->Add(&logicNode_);
        }
        if (physics_) {
            physics_->Add(&movingBoxElement_);
            physics_->Add(&axisBoxElement_);
        }
    }
    inactive_ = 0;
    for (const Carried& carried : carried_) {
        if (carried.pickUp) {
            carried.pickUp->Hide();
        }
    }
}

// Takes out the same nodes under the same conditions as Activate, so the two must be changed
// together. Behaviour, health and ramps stay as they are.
void CStateActor::Deactivate() {
    if (mainCharacter_) {
        if (logic_) {
            logic_->Remove(&logicNode_);
        }
        if (physics_) {
            physics_->Remove(&movingBoxElement_);
            physics_->Remove(&axisBoxElement_);
        }
    }
    inactive_ = 1;
}
