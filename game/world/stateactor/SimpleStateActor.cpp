/*
 * Runs an actor from a table of states, each with an animation, path settings, sounds, enter
 * messages and transitions. Build reads the table, Link registers the actor, and Wake resolves the
 * references and enters state 0. Messages and Update then raise events: FindTransition picks the
 * transition, Take bounds the nesting, Switch changes current_ and EnterState sets the new state
 * up. eventMask_, rebuilt on each entry, holds the events the current state answers. CurrentState
 * gives null until Wake has run, which keeps the state code idle before then.
 */
#include "game/world/stateactor/SimpleStateActor.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "core/scope/ScopeManager.h"
#include "core/scope/ScopeMessages.h"
#include "core/timer/TimerInterface.h"
#include "foundation/util/ObjectArena.h"
#include "foundation/util/Trace.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/collision/LogicCollisionSystem.h"
#include "game/world/event/EmbeddedCharacter.h"
#include "game/world/event/RandomNext.h"
#include "game/world/event/RecordTable.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/physics/PhysicCollisionSystem.h"
#include "game/world/stateactor/CheckpointWord.h"
#include "game/world/stateactor/SimpleStateActorRecord.h"
#include "game/world/stateactor/StateDamage.h"
#include "game/world/stateactor/StoredRamp.h"
#include "graphics/character/Character.h"
#include "graphics/transform/Transformation.h"

#include <cmath>
#include <limits>
#include <memory>

namespace record = simple_state_actor_record;
namespace state_record = simple_state_record;
namespace flag = simple_state_flag;
namespace event = simple_state_event;

namespace {

// A chain of died transitions longer than this is taken for a cycle and left where it stands.
constexpr int kDiedChainLimit = 32;

// One sequence shared by all these actors, so the factor an actor gets depends on how many were
// drawn before it. ResetSimpleStateJitter makes the sequence repeat.
uint32_t gJitterSeed = kRandomNextSeed;

// A factor in 0.75 up to just below 1.25.
float NextJitterFactor() {
    // The low 12 bits give 0 to 4095: 0 becomes 0.75, 2048 becomes 1.0 and 4095 just under 1.25.
    const uint32_t r = RandomNext(gJitterSeed) & 0xFFF;
    return (static_cast<float>(r) / 4096.0f - 0.5f) * 0.5f + 1.0f;
}

float Distance(const Vector3& a, const Vector3& b) {
    Vector3 d;
    return std::sqrt(Vector3LengthSquared(Vector3Subtract(d, a, b)));
}

// Fills one state from the record at offset at. Both nested tables are checked before anything is
// made, so a failed call leaves no sound sequence behind; Build's cleanup relies on that.
bool ReadState(ByteView r, size_t at, ObjectArena& arena, CSimpleStateActor::State& out, std::string& error) {
    namespace s = state_record;
    RecordTable transitions;
    RecordTable enterMessages;
    if (!ReadRecordTable(r, at + s::kTransitionsOffset, s::kTransitionSize, transitions) ||
        !ReadRecordTable(r, at + s::kEnterMessagesOffset, s::kEnterMessageSize, enterMessages)) {
        error = "simple state actor state table outside the image";
        return false;
    }
    out.animationIndex = r.I32(at + s::kAnimationIndexOffset);
    out.pathLoopCount = r.I32(at + s::kPathLoopCountOffset);
    out.pathDuration = r.F32(at + s::kPathDurationOffset);
    out.animationLoopCount = r.I32(at + s::kAnimationLoopCountOffset);
    out.animationDuration = r.F32(at + s::kAnimationDurationOffset);
    out.timeout = r.F32(at + s::kTimeoutOffset);
    out.touchDamage = r.I32(at + s::kTouchDamageOffset);
    out.pushStrength = r.F32(at + s::kPushStrengthOffset);
    out.flags = r.U32(at + s::kFlagsOffset);
    // Made in the arena but destroyed by hand, in Build when a later state fails and otherwise in
    // the actor's destructor.
    out.sounds = arena.New<CSoundSequence>(r.Sub(at + s::kSoundSequenceOffset, kSoundSequenceRecordSize));
    auto transitionArray = arena.NewArray<CSimpleStateActor::Transition>(transitions.count);
    for (size_t i = 0; i < transitions.count; ++i) {
        const size_t t = i * s::kTransitionSize;
        transitionArray[i] = {transitions.entries.U32(t + s::kTransitionEventOffset),
                              transitions.entries.I32(t + s::kTransitionTargetOffset),
                              transitions.entries.U32(t + s::kTransitionParamOffset)};
    }
    out.transitions = transitionArray;
    out.enterMessages = arena.NewArray<CSimpleStateActor::EnterMessage>(enterMessages.count);
    for (size_t i = 0; i < enterMessages.count; ++i) {
        const size_t m = i * s::kEnterMessageSize;
        // The client pointer stays null until Wake resolves the stored reference.
        out.enterMessages[i] = {enterMessages.entries.U32(m + s::kEnterClientOffset),
                                enterMessages.entries.U32(m + s::kEnterMessageOffset),
                                enterMessages.entries.U32(m + s::kEnterP1Offset),
                                enterMessages.entries.U32(m + s::kEnterP2Offset), nullptr};
    }
    return true;
}

} // namespace

void ResetSimpleStateJitter() {
    gJitterSeed = kRandomNextSeed;
}

// The character is required and the death character optional. Each failure returns null with the
// reason in error, either set here or left there by the helper that failed.
CSimpleStateActor* CSimpleStateActor::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView r = construction.record;
    if (!r.Has(0, record::kSize)) {
        error = "simple state actor record outside the image";
        return nullptr;
    }
    ObjectArena& arena = *construction.arena;
    CCharacter* character = nullptr;
    CCharacter* death = nullptr;
    if (!BindEmbeddedCharacter(r, r.U32(record::kCharacterOffset), arena, character, error) ||
        !BindEmbeddedCharacter(r, r.U32(record::kDeathCharacterOffset), arena, death, error)) {
        return nullptr;
    }
    if (!character) {
        error = "simple state actor without a character";
        return nullptr;
    }
    RecordTable table;
    if (!ReadRecordTable(r, record::kStateTableOffset, state_record::kSize, table)) {
        error = "simple state actor state table outside the image";
        return nullptr;
    }
    auto states = arena.NewArray<State>(table.count);
    // ReadState reads the nested tables against the whole record, so it needs the table's place as
    // an offset from the record's start.
    const size_t tableStart = static_cast<size_t>(table.entries.data() - r.data());
    for (size_t i = 0; i < table.count; ++i) {
        if (!ReadState(r, tableStart + i * state_record::kSize, arena, states[i], error)) {
            // State i failed before its own sequence was made, so just the ones before it are
            // destroyed.
            for (size_t built = 0; built < i; ++built) {
                std::destroy_at(states[built].sounds);
            }
            return nullptr;
        }
    }
    return arena.New<CSimpleStateActor>(r, construction.key, character, death, states);
}

CSimpleStateActor::CSimpleStateActor(ByteView r, uint32_t key, CCharacter* character,
                                     CCharacter* deathCharacter, std::span<State> states)
    : CAbsActor(r), key_(key), storedHealth_(r.I32(record::kHealthOffset)),
      animationStart_(r.F32(record::kAnimationStartOffset)), pathStart_(r.F32(record::kPathStartOffset)),
      pathReference_(r.U32(record::kPathOffset)), killOnUnload_(r.I32(record::kKillOnUnloadOffset)),
      holdAtWrap_(r.I32(record::kHoldAtWrapOffset)), damageKind_(r.I32(record::kDamageKindOffset)),
      checkpointFlag_(r.I32(record::kCheckpointFlagOffset)),
      checkpointWord_(r.U32(record::kCheckpointWordOffset)), inactive_(r.I32(record::kInactiveOffset)),
      record_(r), character_(character), deathCharacter_(deathCharacter), states_(states),
      sounds_(r.Sub(record::kSoundSequenceOffset, kSoundSequenceRecordSize)),
      previous_(r.I32(record::kPreviousStateOffset)), health_(storedHealth_),
      pathRamp_(StoredRamp(r, record::kPathRampOffset)),
      animation_(StoredRamp(r, record::kAnimationRampOffset)) {
    clientInfo_.ReadStoredWindow(r.From(record::kClientInfoOffset));
    transform_.rotation.SetIdentity();
}

// The kill flag may come from the record or from a state with kKillOnUnload entered since. The
// sequences are stopped before they are destroyed.
CSimpleStateActor::~CSimpleStateActor() {
    if (killOnUnload_ != 0 && actors_) {
        actors_->Kill(key_);
    }
    for (State& state : states_) {
        state.sounds->StopAll();
        std::destroy_at(state.sounds);
    }
    sounds_.StopAll();
}

void CSimpleStateActor::Link(const ResourceConstruction& construction) {
    // Kept for Wake, which resolves the character, path, sounds and message clients. Link itself
    // goes no further than finding the systems and registering.
    resolver_ = construction.resolver;
    actors_ = GetInterfaceAs<IRVActorManager>(ActorManagerId, IRVActorManagerId);
    logic_ = GetInterfaceAs<IRVLogicCollisionSystem>(LogicCollisionSystemId, IRVLogicCollisionSystemId);
    physics_ = GetInterfaceAs<IRVPhysicCollisionSystem>(PhysicCollisionSystemId, IRVPhysicCollisionSystemId);
    clientInfo_.SetClient(this, kClientDefaultFlags, 0, key_);
    if (actors_) {
        actors_->Register(this, &clientInfo_);
    }
}

uintptr_t CSimpleStateActor::Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t) {
    // An inactive actor ignores triggers, signals, damage, contacts, updates and drawing, but
    // still answers the save, restore, wake, activation and id messages.
    const bool active = inactive_ == 0;
    switch (message) {
    case TriggerMessage:
        // The mask test skips the search through the transitions when the current state has none
        // for this event.
        if (active && (eventMask_ & event::kTrigger)) {
            RaiseEvent(event::kTrigger, 0);
        }
        break;
    case SpawnAtSenderMessage:
        if (active && (eventMask_ & event::kSpawnAtSender)) {
            // The transition is taken first, so the new state's entry poses the character and
            // sends its messages at the old transform. The sender's transform is copied
            // afterwards, even when no transition was taken.
            RaiseEvent(event::kSpawnAtSender, 0);
            if (auto* from = QueryAs<IRVActor>(sender, IRVActorId)) {
                transform_ = *from->GetTransform();
            }
        }
        break;
    case DamageMessage:
        if (active && p1) {
            Damage(*reinterpret_cast<const DamageRecord*>(p1));
        }
        break;
    case SignalMessage:
        if (active && (eventMask_ & event::kSignal)) {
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
            Update();
        }
        break;
    case ActorDrawMessage:
        // A state with a negative animation index has nothing to show, so it is not drawn.
        if (const State* state = CurrentState(); active && state && state->animationIndex >= 0) {
            character_->DrawParts();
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

// Null before Wake and when current_ lies outside the table, as index 0 does in an empty one.
// Callers use the null to do nothing.
const CSimpleStateActor::State* CSimpleStateActor::CurrentState() const {
    return woken_ && current_ >= 0 && static_cast<size_t>(current_) < states_.size()
               ? &states_[static_cast<size_t>(current_)]
               : nullptr;
}

// The first match in table order wins, so the order of a state's transitions is their priority. A
// signal must equal the transition's param, while for a contact param is a bit mask: 0x30 accepts
// category 0x10, and 0 accepts none. Other events ignore param.
const CSimpleStateActor::Transition* CSimpleStateActor::FindTransition(uint32_t eventBit,
                                                                       uint32_t param) const {
    const State* state = CurrentState();
    if (!state) {
        return nullptr;
    }
    for (const Transition& transition : state->transitions) {
        if ((transition.event & eventBit) == 0) {
            continue;
        }
        if ((eventBit == event::kSignal && transition.param != param) ||
            (eventBit == event::kContact && (transition.param & param) == 0)) {
            continue;
        }
        return &transition;
    }
    return nullptr;
}

void CSimpleStateActor::RaiseEvent(uint32_t eventBit, uint32_t param) {
    Take(FindTransition(eventBit, param));
}

void CSimpleStateActor::Take(const Transition* transition, IRVClient* notify) {
    // The null test comes first, so that Enter is called just where the Leave below will follow.
    if (!transition || !nesting_.Enter("CSimpleStateActor", key_)) {
        return;
    }
    if (Switch(transition->target, notify)) {
        EnterState();
    }
    nesting_.Leave();
}

// Changes the state without entering it: true means that the caller still has to run the entry,
// false that the actor stays where it was. Take follows with EnterState, and EnterState itself
// loops.
bool CSimpleStateActor::Switch(int32_t target, IRVClient* notify) {
    if (target == kSimpleStateStay) {
        return false;
    }
    // Saved before SetState overwrites current_, and stored in previous_ on success alone. From
    // state 2 with previous_ 1, kSimpleStatePrevious leads to 1 and leaves previous_ at 2, so
    // repeating it alternates between the two.
    const int32_t left = current_;
    if (!SetState(target == kSimpleStatePrevious ? previous_ : target)) {
        TraceFormat("CSimpleStateActor 0x%08X: transition to state %d of %zu\n", key_,
                    target == kSimpleStatePrevious ? previous_ : target, states_.size());
        return false;
    }
    previous_ = left;
    // The flag tested is that of the state just reached. It cannot be null here, because the
    // transition came from a current state and SetState has checked the target.
    if (const State* state = CurrentState(); notify && (state->flags & flag::kStateNotice)) {
        notify->Receive(this, StateNoticeMessage, 1, 0);
    }
    return true;
}

void CSimpleStateActor::Restart() {
    health_ = maxHealth_;
    pathRamp_.SetPhase(0.0f);
    animation_.SetPhase(0.0f);
}

// kSimpleStateRestart means state 0 with health and both ramps reset, whereas a plain 0 keeps
// them. The range is checked before anything changes, so a false result has no side effects.
bool CSimpleStateActor::SetState(int32_t index) {
    const bool restart = index == kSimpleStateRestart;
    const int32_t target = restart ? 0 : index;
    if (target < 0 || static_cast<size_t>(target) >= states_.size()) {
        return false;
    }
    if (restart) {
        Restart();
    }
    const State* leaving = CurrentState();
    // The state being entered decides, but the sounds stopped belong to the one being left.
    if (leaving && (states_[static_cast<size_t>(target)].flags & flag::kStopPreviousSounds)) {
        leaving->sounds->StopAll();
    }
    current_ = target;
    return true;
}

// Sets up the current state. If health is already used up and the state has a died transition,
// that transition is followed at once, and the loop sets up the next state instead of calling
// itself. A state passed through this way still gets its kill, checkpoint and sound steps, but not
// FinishEntry.
void CSimpleStateActor::EnterState() {
    for (int chain = 0;; ++chain) {
        const State* state = CurrentState();
        if (!state) {
            return;
        }
        if (state->flags & flag::kRestartAnimation) {
            // Backwards playback starts from the end of the ramp, phase 1.0, and runs down.
            animation_.SetPhase((state->flags & flag::kAnimationBackwards) ? 1.0f : 0.0f);
        }
        if (state->flags & flag::kRestartPath) {
            pathRamp_.SetPhase((state->flags & flag::kPathBackwards) ? 1.0f : 0.0f);
        }
        state->sounds->Seek(0.0f);
        if ((state->flags & flag::kKill) && actors_) {
            actors_->Kill(key_);
        }
        if (state->flags & flag::kCheckpoint) {
            // Set before the scope manager is told, so a save made during that call already writes
            // 1. Restore kills an actor with checkpointFlag_ set whose saved word is not 0.
            checkpointWord_ = 1;
            if (auto* scopes = GetInterfaceAs<IRVScopeManager>(ScopeManagerId, IRVScopeManagerId)) {
                scopes->Receive(this, SaveStateMessage, 0, 0);
            }
        }
        if (state->flags & flag::kKillOnUnload) {
            killOnUnload_ = 1;
        }
        pathLoops_ = 0;
        animationLoops_ = 0;
        ApplyAnimation(state->animationIndex);
        eventMask_ = 0;
        for (const Transition& transition : state->transitions) {
            // The union of the event bits of this state's transitions, which Receive, Update,
            // Damage and Contact test before they raise anything.
            eventMask_ |= transition.event;
        }
        stateTime_ = 0.0f;
        // An actor whose health reached 0 in a state with no died transition lives on there, and
        // moves on as soon as it enters a state that has one.
        if ((eventMask_ & event::kDied) == 0 || health_ > 0) {
            FinishEntry(*state);
            return;
        }
        const Transition* died = FindTransition(event::kDied, 0);
        if (chain == kDiedChainLimit) {
            TraceFormat("CSimpleStateActor 0x%08X: died transitions do not settle\n", key_);
            return;
        }
        if (!died || !Switch(died->target, nullptr)) {
            return;
        }
    }
}

// The last part of an entry, for the state the actor settles in. The transform is placed first,
// then the character is posed, and the moving box is updated after both.
void CSimpleStateActor::FinishEntry(const State& state) {
    movingBox_.SetEnabled((state.flags & flag::kBody) != 0 ? 1 : 0);
    if (state.flags & flag::kFollowPath) {
        PlacePathAt(pathRamp_.GetPhase());
    }
    // Makes the next update measure movement from here, so a jump made by the entry does not count
    // as distance walked.
    previousPosition_ = transform_.position;
    character_->SetPhase(animation_.GetPhase());
    character_->PoseAtPlacement(transform_);
    movingBox_.Update();
    // Sent last, because a receiver may message this actor back and start another entry inside
    // this one. nesting_ bounds that, and the remaining messages of this state still go out
    // afterwards.
    for (const EnterMessage& message : state.enterMessages) {
        if (message.client) {
            message.client->Receive(this, message.message, message.p1, message.p2);
        }
    }
}

// Sets what depends on the animation: whether the collider is on, the set shown and the durations
// of both ramps. A negative index switches the collider off and leaves the animation ramp's
// duration alone.
void CSimpleStateActor::ApplyAnimation(int32_t index) {
    const State* state = CurrentState();
    if (!state) {
        return;
    }
    if (index < 0) {
        collider_.SetEnabled(0);
        pathRamp_.SetDuration(state->pathDuration);
        return;
    }
    collider_.SetEnabled(1);
    character_->SetCurrentSet(index);
    if (character_->IsLooping() != 0) {
        // For a looping set the ramp is measured in distance, not seconds: with a set vector of
        // length 2.0, moving 0.5 covers a quarter of the loop. Update advances the ramp by the
        // distance moved to match.
        animation_.SetDuration(std::sqrt(Vector3LengthSquared(*character_->GetSetVector())));
    } else {
        animation_.SetDuration(state->animationDuration);
    }
    pathRamp_.SetDuration(state->pathDuration);
    // Posed before the collider's bones are updated, so that they are taken from the new set at
    // the current transform.
    character_->PoseAtPlacement(transform_);
    collider_.UpdateBones();
}

void CSimpleStateActor::PlacePathAt(float phase) {
    if (path_) {
        transform_ = *path_->Evaluate(phase);
    }
}

void CSimpleStateActor::Wake() {
    if (woken_) {
        return;
    }
    // Set before EnterState below, which would find no current state otherwise. It also makes a
    // second wake message do nothing.
    woken_ = true;
    maxHealth_ = health_;
    clock_ = GetInterfaceAs<IRVTimer>(GameTimerId, IRVTimerId);
    stateTime_ = 0.0f;
    character_->Link(resolver_);
    if (deathCharacter_) {
        deathCharacter_->Link(resolver_);
    }
    path_ = ResolveAs<ITransformation>(resolver_, pathReference_, "simple state actor path");
    // Puts the actor at the start of its path even if its first state does not follow the path.
    PlacePathAt(0.0f);
    collider_.BindCharacter(character_, &transform_.position);
    logicNode_.descriptor = &collider_;
    logicNode_.owner = this;
    // Without a first part the moving box gets no source and its element no descriptor here, which
    // is why Activate and Deactivate test the descriptor.
    if (ICollD* firstPart = collider_.GetChild(0)) {
        movingBox_.SetSource(firstPart);
        movingBoxElement_.descriptor = &movingBox_;
        movingBoxElement_.owner = this;
    }
    current_ = 0;
    // A start value that lets a first hit with serial 0 count.
    lastSerial_ = std::numeric_limits<uint32_t>::max();
    sounds_.Link(record_, resolver_, &transform_.position.x);
    // The sequences must be linked and the clients resolved before EnterState, which seeks the
    // sounds and sends the enter messages.
    for (State& state : states_) {
        state.sounds->Link(record_, resolver_, &transform_.position.x);
        for (EnterMessage& message : state.enterMessages) {
            if (message.clientReference != 0) {
                message.client =
                    ResolveAs<IRVClient>(resolver_, message.clientReference, "simple state enter message");
            }
        }
    }
    EnterState();
    // The stored starts are percentages: 25 gives phase 0.25. They are set after EnterState
    // because a state with the restart flags would overwrite them.
    pathRamp_.SetPhase(pathStart_ * 0.01f);
    animation_.SetPhase(animationStart_ * 0.01f);
}

// Advances one frame: path, pose, animation, sounds, then the ending events. At most one of path
// end, animation end and timeout is raised per update, in that order, and each ends the update
// because state and flags may then belong to a state already left.
void CSimpleStateActor::Update() {
    movingBox_.Update();
    float dt = clock_ ? static_cast<float>(clock_->GetDeltaSeconds()) : 0.0f;
    // A frame longer than one second counts as no time at all. Written as a negated test so that a
    // NaN also becomes 0.
    if (!(dt <= 1.0f)) {
        dt = 0.0f;
    }
    stateTime_ += dt;
    const State* state = CurrentState();
    if (!state) {
        return;
    }
    const uint32_t flags = state->flags;
    if (flags & flag::kFollowPath) {
        pathRamp_.Advance((flags & flag::kPathBackwards) ? -dt : dt);
        const bool wrapped = pathRamp_.HasOverflowed() != 0;
        if (!wrapped) {
            PlacePathAt(pathRamp_.GetPhase());
        } else {
            // Wraps are counted just for states that have a path-end transition. A pathLoopCount
            // of 3 raises the event on the third wrap, and 0 or 1 on the first.
            if ((eventMask_ & event::kPathEnded) && ++pathLoops_ >= state->pathLoopCount) {
                RaiseEvent(event::kPathEnded, 0);
                return;
            }
            // With holdAtWrap_ set, the actor keeps its last place for this frame. Otherwise it
            // jumps to the wrapped phase, and previousPosition_ moves with it so that the jump
            // from end to start does not drive the walk animation.
            if (holdAtWrap_ == 0) {
                PlacePathAt(pathRamp_.GetPhase());
                movingBox_.Update();
                previousPosition_ = transform_.position;
            }
        }
    }
    character_->PoseAtPlacement(transform_);
    float step = 0.0f;
    if (character_->IsLooping() != 0) {
        step = Distance(transform_.position, previousPosition_);
        // Negative time and a backwards path each flip the sign, so both together play the
        // animation forwards.
        if (dt < 0.0f) {
            step = -step;
        }
        if (flags & flag::kPathBackwards) {
            step = -step;
        }
    } else if (state->animationDuration > 0.0f) {
        // Other sets advance by seconds. A stored duration of 0 or less leaves step at 0, so the
        // animation stands still.
        step = (flags & flag::kAnimationBackwards) ? -dt : dt;
    }
    animation_.Advance(step);
    const bool animationWrapped = animation_.HasOverflowed() != 0;
    previousPosition_ = transform_.position;
    character_->SetPhase(animation_.GetPhase());
    state->sounds->AdvanceTo(animation_.GetPhase());
    // The wrap has put the phase back near the start, so the sequence is rewound to play again on
    // the next loop. kSoundsOnce leaves it played out.
    if (animationWrapped && (flags & flag::kSoundsOnce) == 0) {
        state->sounds->Seek(0.0f);
    }
    if (flags & flag::kPitchJitter) {
        state->sounds->ScaleFrequency(NextJitterFactor());
    }
    if ((eventMask_ & event::kAnimationEnded) && animationWrapped &&
        ++animationLoops_ >= state->animationLoopCount) {
        RaiseEvent(event::kAnimationEnded, 0);
        return;
    }
    if ((eventMask_ & event::kTimeout) && stateTime_ > state->timeout) {
        RaiseEvent(event::kTimeout, 0);
    }
}

void CSimpleStateActor::Damage(const DamageRecord& hit) {
    // One hit may be delivered several times in a row and must cost health once. Just the latest
    // serial is remembered.
    if (hit.serial == lastSerial_) {
        return;
    }
    lastSerial_ = hit.serial;
    health_ = LowerHealth(health_, hit.amount);
    // Death goes before hurt: a hit that takes the last health raises kDied alone. If the state
    // has no died transition, the same hit raises kHurt instead.
    if ((eventMask_ & event::kDied) && health_ <= 0) {
        RaiseEvent(event::kDied, 0);
    } else if (eventMask_ & event::kHurt) {
        RaiseEvent(event::kHurt, 0);
    }
}

// Handles a touch in two steps: the damage this state deals to the other actor, then the
// transition the touch causes here. Damage needs a positive touchDamage, bit 0x10 in the category
// of the own part and a sender that is an actor.
void CSimpleStateActor::Contact(IRVUnknown* sender, const ContactRecord& contact) {
    const State* state = CurrentState();
    if (!state) {
        return;
    }
    const uint32_t category = contact.own ? contact.own->GetCategory() : 0;
    IRVActor* other = QueryAs<IRVActor>(sender, IRVActorId);
    if (state->touchDamage > 0 && (category & 0x10) != 0 && other) {
        DamageRecord touch;
        touch.amount = state->touchDamage;
        touch.push =
            HorizontalPush(transform_.position, other->GetTransform()->position, state->pushStrength);
        touch.fatalCharacter = deathCharacter_;
        touch.touched = contact.other;
        // The record lives on this stack frame, so its address is good for the length of the call
        // and no longer.
        other->Receive(this, damageKind_ != 0 ? DamageMessage : TouchDamageMessage,
                       reinterpret_cast<uintptr_t>(&touch), 0);
    }
    auto* toucher = QueryAs<IRVClient>(sender, IRVClientId);
    if (eventMask_ & event::kContact) {
        // A state that answers kContact never falls back to kTouched, even when no category
        // matches. Here Switch sends the notice, by the new state's flag; in the branch below it
        // goes out before the transition, by the current state's flag.
        Take(FindTransition(event::kContact, category), toucher);
    } else if (eventMask_ & event::kTouched) {
        if (toucher && (state->flags & flag::kStateNotice)) {
            toucher->Receive(this, StateNoticeMessage, 1, 0);
        }
        RaiseEvent(event::kTouched, 0);
    }
}

// A nonzero saved word kills the actor again. Otherwise a woken actor goes back to state 0 and its
// stored start phases, while one not yet woken has nothing to undo.
void CSimpleStateActor::Restore(const uint8_t* saved) {
    if (checkpointFlag_ != 0 && RestoredCheckpointWord(saved) != 0) {
        if (actors_) {
            actors_->Kill(key_);
        }
        return;
    }
    if (!woken_) {
        return;
    }
    if (SetState(0)) {
        EnterState();
    }
    // After EnterState for the same reason as in Wake: the entry may reset both phases.
    pathRamp_.SetPhase(pathStart_ * 0.01f);
    animation_.SetPhase(animationStart_ * 0.01f);
}

void CSimpleStateActor::Activate() {
    // Wake fills in the descriptors, so an element without one has nothing to add.
    if (logic_ && logicNode_.descriptor) {
        logic_->Add(&logicNode_);
    }
    if (physics_ && movingBoxElement_.descriptor) {
        physics_->Add(&movingBoxElement_);
    }
    inactive_ = 0;
}

// The reverse of Activate, taking out the same two elements under the same tests. Setting
// inactive_ then makes Receive drop updates, drawing and events.
void CSimpleStateActor::Deactivate() {
    if (logic_ && logicNode_.descriptor) {
        logic_->Remove(&logicNode_);
    }
    if (physics_ && movingBoxElement_.descriptor) {
        physics_->Remove(&movingBoxElement_);
    }
    inactive_ = 1;
}
