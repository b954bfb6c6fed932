/*
 * Runs a placed visual through a table of states and turns signals, contacts, time-outs and ramp
 * wraps into state changes. Build reads the record and creates the cue sounds; Link must follow,
 * since it resolves references, ties the collision shapes to the placement and enters state 0.
 * From then on Receive dispatches the messages, and changes of state go through EnterState, which
 * guards the work done in Enter. Update moves two ramps, one for the visual and one for the
 * placement, and Draw uses the phases and the transform they leave behind.
 */
#include "game/world/stateactor/StateVisual.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "devices/sound/SampleDescriptor.h"
#include "devices/sound/SoundInstance.h"
#include "foundation/util/ObjectArena.h"
#include "foundation/util/Trace.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/collision/LogicCollisionSystem.h"
#include "game/world/event/EventSequence.h"
#include "game/world/event/RecordTable.h"
#include "game/world/ground/SurfaceCharacters.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/physics/PhysicCollisionSystem.h"
#include "game/world/state/CurrentDifficulty.h"
#include "game/world/stateactor/StateDamage.h"
#include "game/world/stateactor/StateVisualRecord.h"
#include "game/world/stateactor/StoredRamp.h"
#include "graphics/camera/Visual.h"
#include "graphics/transform/AnimatedValue.h"
#include "graphics/transform/Transformation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace record = state_visual_record;
namespace state_record = state_visual_state_record;

namespace {

// A state whose start phase equals this value leaves the ramp where the previous state had it, so
// motion can continue across a change of state.
constexpr float kPhaseUnchanged = -1.0f;

// Copies one state, starting at byte offset at, into out. References stay as raw numbers until
// Link resolves them; the enter message table is checked first, so a failure returns before any
// sound of this state is created.
bool ReadState(ByteView r, size_t at, ObjectArena& arena, CStateVisual::State& out, std::string& error) {
    namespace s = state_record;
    RecordTable enterMessages;
    if (!ReadRecordTable(r, at + s::kEnterMessagesOffset, s::kEnterMessageSize, enterMessages)) {
        error = "state visual enter messages outside the image";
        return false;
    }
    out.visualRuns = r.I32(at + s::kVisualRunsOffset);
    out.placementRuns = r.I32(at + s::kPlacementRunsOffset);
    out.visualPhase = r.F32(at + s::kVisualPhaseOffset);
    out.placementPhase = r.F32(at + s::kPlacementPhaseOffset);
    out.visualDuration = r.F32(at + s::kVisualDurationOffset);
    out.placementDuration = r.F32(at + s::kPlacementDurationOffset);
    out.body = r.I32(at + s::kBodyOffset);
    out.contactDamage = r.I32(at + s::kContactDamageOffset);
    for (size_t i = 0; i < s::kSignalCount; ++i) {
        out.signals[i] = {r.U32(at + s::kSignalsOffset + i * s::kSignalSize),
                          r.I32(at + s::kSignalsOffset + i * s::kSignalSize + 4)};
    }
    out.contactTarget = r.I32(at + s::kContactTargetOffset);
    out.visualWrapTarget = r.I32(at + s::kVisualWrapTargetOffset);
    out.placementWrapTarget = r.I32(at + s::kPlacementWrapTargetOffset);
    out.timeout = r.F32(at + s::kTimeoutOffset);
    for (size_t i = 0; i < out.difficultyTimeouts.size(); ++i) {
        out.difficultyTimeouts[i] = r.F32(at + s::kDifficultyTimeoutsOffset + 4 * i);
        out.visitLimits[i] = r.I32(at + s::kVisitLimitsOffset + 4 * i);
    }
    out.timeoutTarget = r.I32(at + s::kTimeoutTargetOffset);
    out.visualReference = r.U32(at + s::kVisualOffset);
    out.sequenceReferences = {r.U32(at + s::kVisualSequenceOffset), r.U32(at + s::kPlacementSequenceOffset)};
    for (size_t i = 0; i < s::kCueCount; ++i) {
        const size_t cue = at + s::kCuesOffset + i * s::kCueSize;
        out.cues[i] = {r.U32(cue + s::kCueSampleOffset), r.F32(cue + s::kCuePhaseOffset), false, nullptr};
        // A cue without a sample gets no sound object, and Link, Update and DestroySounds test the
        // pointer to skip it.
        if (out.cues[i].sampleReference != 0) {
            out.cues[i].sound = arena.New<CSoundInstance>();
        }
    }
    out.visits = r.I32(at + s::kVisitCounterOffset);
    out.redirect = r.I32(at + s::kRedirectOffset);
    out.enterMessages = arena.NewArray<CStateVisual::EnterMessage>(enterMessages.count);
    for (size_t i = 0; i < enterMessages.count; ++i) {
        const size_t m = i * s::kEnterMessageSize;
        out.enterMessages[i] = {enterMessages.entries.U32(m), enterMessages.entries.U32(m + 4),
                                enterMessages.entries.U32(m + 8), nullptr};
    }
    return true;
}

// Runs the sound destructors without freeing memory, because the objects live in the arena.
// Clearing the pointer keeps a second pass from destroying the same sound again.
void DestroySounds(std::span<CStateVisual::State> states) {
    for (CStateVisual::State& state : states) {
        for (CStateVisual::Cue& cue : state.cues) {
            if (cue.sound) {
                std::destroy_at(cue.sound);
                cue.sound = nullptr;
            }
        }
    }
}

// A stored counter counts on until it reaches the i32 limit.
void CountVisit(int32_t& visits) {
    if (visits < std::numeric_limits<int32_t>::max()) {
        ++visits;
    }
}

float Length(const Vector3& v) {
    return std::sqrt(Vector3LengthSquared(v));
}

} // namespace

// Builds the object from the record and returns null with the reason in error when a part cannot
// be read. References to other objects are not followed here, so the result needs Link before it
// can run.
CStateVisual* CStateVisual::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView r = construction.record;
    if (!r.Has(0, record::kSize)) {
        error = "state visual record outside the image";
        return nullptr;
    }
    ObjectArena& arena = *construction.arena;
    GroundSurface surface;
    if (!BindGroundSurface(r, record::kSurfaceOffset, arena, surface, error)) {
        return nullptr;
    }
    RecordTable table;
    if (!ReadRecordTable(r, record::kStateTableOffset, state_record::kSize, table)) {
        error = "state visual state table outside the image";
        return nullptr;
    }
    auto states = arena.NewArray<State>(table.count);
    // ReadState takes offsets from the record start, so the table's position is recovered as the
    // distance between the two data pointers.
    const size_t tableStart = static_cast<size_t>(table.entries.data() - r.data());
    for (size_t i = 0; i < table.count; ++i) {
        if (!ReadState(r, tableStart + i * state_record::kSize, arena, states[i], error)) {
            // States read before the failure may already hold sounds, and no CStateVisual exists
            // yet whose destructor would end them.
            DestroySounds(states.first(i + 1));
            return nullptr;
        }
    }
    return arena.New<CStateVisual>(r, construction.key, states, surface);
}

CStateVisual::CStateVisual(ByteView r, uint32_t key, std::span<State> states, const GroundSurface& surface)
    : CAbsActor(r), key_(key), placementReference_(r.U32(record::kPlacementOffset)),
      visibilityReference_(r.U32(record::kVisibilityOffset)), bodyKind_(r.I32(record::kBodyKindOffset)),
      category_(r.U32(record::kCategoryOffset)), mask_(r.U32(record::kCollideMaskOffset)), states_(states),
      surface_(surface), visualRamp_(StoredRamp(r, record::kVisualRampOffset)),
      placementRamp_(StoredRamp(r, record::kPlacementRampOffset)) {
    r.Read(record::kExtentOffset, extent_);
    clientInfo_.ReadStoredWindow(r.From(record::kClientInfoOffset));
    // Place leaves the transform untouched when no path resolves, so the rotation needs a valid
    // value from the start.
    placement_.rotation.SetIdentity();
}

// Gives each instance back to the visual that supplied it in Link, ends the sounds, then takes
// both collision nodes out of their systems, since those nodes are members of this object.
CStateVisual::~CStateVisual() {
    for (State& state : states_) {
        if (state.instance) {
            state.visual->Reserved2(state.instance);
        }
    }
    DestroySounds(states_);
    if (logic_) {
        logic_->Remove(&logicNode_);
    }
    RemoveBody();
}

// Connects the object to its surroundings in a fixed order: the placement comes before the shapes
// that point at it, and the clients and sounds come before state 0 is entered, because entry sends
// messages.
void CStateVisual::Link(const ResourceConstruction& construction) {
    IRVScopeProxy* resolver = construction.resolver;
    ResolveOwner(resolver);
    actors_ = GetInterfaceAs<IRVActorManager>(ActorManagerId, IRVActorManagerId);
    logic_ = GetInterfaceAs<IRVLogicCollisionSystem>(LogicCollisionSystemId, IRVLogicCollisionSystemId);
    physics_ = GetInterfaceAs<IRVPhysicCollisionSystem>(PhysicCollisionSystemId, IRVPhysicCollisionSystemId);

    path_ = ResolveAs<ITransformation>(resolver, placementReference_, "state visual placement");
    Place(0.0f);
    // Both transforms start equal, so the first frame shows no movement from a default position.
    previous_ = placement_;
    if (visibilityReference_ != 0) {
        visibility_ = ResolveAs<IAnimatedBool>(resolver, visibilityReference_, "state visual visibility");
    }
    // Kind 0 follows only the position and stays axis-aligned, while kind 1 follows the whole
    // transform. Both get the addresses of placement_ and previous_, so those members must be
    // overwritten in place. Another kind sets no descriptor here, and AddBody skips a null one.
    if (bodyKind_ == 0) {
        axisBox_.Set(&placement_.position, &extent_);
        axisBox_.SetAnimatedPosition(&previous_.position);
        axisBox_.SetSurfaceRecord(&surface_);
        element_.descriptor = &axisBox_;
    } else if (bodyKind_ == 1) {
        box_.Set(&placement_, &extent_);
        box_.SetAnimatedTransform(&previous_);
        box_.SetSurfaceRecord(&surface_);
        element_.descriptor = &box_;
    }
    element_.owner = this;

    const size_t difficulty = CurrentDifficultyIndex();
    for (State& state : states_) {
        if (state.visualReference != 0) {
            state.visual = ResolveAs<IVisual>(resolver, state.visualReference, "state visual visual");
            state.instance = state.visual ? state.visual->GetInstance() : nullptr;
        }
        for (size_t i = 0; i < state.sequences.size(); ++i) {
            if (state.sequenceReferences[i] != 0) {
                state.sequences[i] =
                    ResolveAs<CEventSequence>(resolver, state.sequenceReferences[i], "state visual sequence");
            }
        }
        state.visitLimit = state.visitLimits[difficulty];
        // A nonzero time for the current difficulty replaces the state's general time-out; with a
        // general 5 and a difficulty value of 0, the state keeps 5.
        if (state.difficultyTimeouts[difficulty] != 0.0f) {
            state.timeout = state.difficultyTimeouts[difficulty];
        }
    }

    LinkGroundSurface(surface_, resolver);

    // The radius is the longer of the two corner distances. An extent from (-1, -2, -2) to (1, 2,
    // 2) gives 3, so the cube spans -3 to 3 on each axis and holds that box at any rotation,
    // without needing the rotation itself.
    const float r = std::max(Length(extent_.min), Length(extent_.max));
    cubeExtent_ = {{-r, -r, -r}, {r, r, r}};
    logicCube_.Set(&placement_.position, &cubeExtent_);
    logicBox_.Set(&placement_, &extent_);
    logicBox_.SetCategory(category_);
    logicBox_.SetCollideMask(mask_);
    logicBox_.SetEnabled(1);
    // The cube is the registered shape and the exact box hangs below it as a child. The box stays
    // enabled; states switch contact on and off through the cube alone.
    logicCube_.SetChild(&logicBox_);
    logicCube_.SetCategory(category_);
    logicCube_.SetCollideMask(mask_);
    logicCube_.SetEnabled(HasLogicShape() ? 1 : 0);
    logicNode_.descriptor = &logicCube_;
    logicNode_.owner = this;

    for (State& state : states_) {
        for (EnterMessage& message : state.enterMessages) {
            if (message.clientReference != 0) {
                message.client =
                    ResolveAs<IRVClient>(resolver, message.clientReference, "state visual message");
            }
        }
        for (Cue& cue : state.cues) {
            if (cue.sound) {
                cue.sound->Bind(
                    ResolveAs<CSampleDescriptor>(resolver, cue.sampleReference, "state visual cue"));
                cue.sound->SetPosition(&placement_.position.x);
                cue.played = false;
            }
        }
    }
    // Entry counts a visit and sends the enter messages, so state 0 takes effect during linking.
    // With an empty table this only traces, and later messages find no current state and do
    // nothing.
    EnterState(0);

    clientInfo_.SetClient(this, kClientWantsUpdate | kClientWantsDraw, 0, key_);
    if (IsFree() && actors_) {
        actors_->Register(this, &clientInfo_);
    }
}

// Dispatches the actor's messages and returns 0 whatever the message was. An update without a time
// step counts as a step of 0, and a contact without a record is ignored.
uintptr_t CStateVisual::Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t) {
    switch (message) {
    case SignalMessage:
        Signalled(static_cast<uint32_t>(p1));
        break;
    case ActorDeactivateMessage:
        RemoveBody();
        if (HasLogicShape() && logic_) {
            logic_->Remove(&logicNode_);
        }
        break;
    case ActorActivateMessage:
        // Signals are handled while the actor is deactivated too, so the state may have changed
        // since then; whether a body belongs in the physics system is therefore read from the
        // state current now.
        if (const State* state = CurrentState(); state && state->body != 0) {
            AddBody();
        } else {
            RemoveBody();
        }
        if (HasLogicShape() && logic_) {
            logic_->Add(&logicNode_);
        }
        break;
    case ActorUpdateMessage:
        Update(p1 ? *reinterpret_cast<const float*>(p1) : 0.0f);
        break;
    case ActorDrawMessage:
        Draw();
        break;
    case ContactMessage:
        if (p1) {
            Contact(sender, *reinterpret_cast<const ContactRecord*>(p1));
        }
        break;
    default:
        break;
    }
    return 0;
}

// Returns null when the index is outside the table, which callers must check. The pointer refers
// to the table itself, so it stays usable after a state change but then describes the old state.
CStateVisual::State* CStateVisual::CurrentState() {
    return current_ >= 0 && static_cast<size_t>(current_) < states_.size()
               ? &states_[static_cast<size_t>(current_)]
               : nullptr;
}

void CStateVisual::AddBody() {
    // The flag keeps the element from being added twice, since state entry and activation can both
    // ask for the body while it is already registered.
    if (!bodyRegistered_ && physics_ && element_.descriptor) {
        physics_->Add(&element_);
        bodyRegistered_ = true;
    }
}

void CStateVisual::RemoveBody() {
    if (bodyRegistered_ && physics_) {
        physics_->Remove(&element_);
        bodyRegistered_ = false;
    }
}

void CStateVisual::Place(float phase) {
    if (path_) {
        placement_ = *path_->Evaluate(phase);
    }
}

// Requests a state change. A bad index is traced and leaves the current state as it was, without
// counting a visit.
void CStateVisual::EnterState(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= states_.size()) {
        TraceFormat("CStateVisual 0x%08X: state %d of %zu\n", key_, index, states_.size());
        return;
    }
    // Enter messages can come back to this actor as signals and start another entry inside this
    // one. The nesting guard can refuse such an entry, and Leave is called only for entries it
    // accepted.
    if (!nesting_.Enter("CStateVisual", key_)) {
        return;
    }
    Enter(index);
    nesting_.Leave();
}

// Settles which state is really entered by following redirects, then applies that state's ramps,
// body, messages, cues and contact setting. States passed over on the way only have their visits
// counted.
void CStateVisual::Enter(int32_t index) {
    current_ = index;
    CountVisit(states_[static_cast<size_t>(current_)].visits);
    // Each redirect counts a visit, so a state redirects at most once per entry: the chain ends within the
    // state count.
    for (size_t hop = 0; hop < states_.size(); ++hop) {
        const State& state = states_[static_cast<size_t>(current_)];
        // The visit is counted before this test and must equal the limit exactly. With a counter
        // starting at 0 and a limit of 3, entries one and two stay, the third redirects, and the
        // fourth stays again.
        if (state.redirect == kStateVisualNoTarget || state.visits != state.visitLimit) {
            break;
        }
        // A redirect outside the table ends the chain, and the state that named it is entered
        // normally.
        if (state.redirect < 0 || static_cast<size_t>(state.redirect) >= states_.size()) {
            TraceFormat("CStateVisual 0x%08X: redirect to state %d of %zu\n", key_, state.redirect,
                        states_.size());
            break;
        }
        current_ = state.redirect;
        CountVisit(states_[static_cast<size_t>(current_)].visits);
    }
    State& s = states_[static_cast<size_t>(current_)];
    // The sign of the duration carries the direction: -2 sets a duration of 2 and makes Update
    // advance by -dt. A state that does not run the ramp leaves its duration and direction alone.
    if (s.visualRuns != 0) {
        visualRamp_.SetDuration(std::fabs(s.visualDuration));
        visualBackwards_ = s.visualDuration < 0.0f;
    }
    if (s.visualPhase != kPhaseUnchanged) {
        visualRamp_.SetPhase(s.visualPhase);
    }
    if (s.placementRuns != 0) {
        placementRamp_.SetDuration(std::fabs(s.placementDuration));
        placementBackwards_ = s.placementDuration < 0.0f;
    }
    if (s.placementPhase != kPhaseUnchanged) {
        placementRamp_.SetPhase(s.placementPhase);
        // The transform is evaluated at once, because a state that does not run the placement ramp
        // would otherwise never move to its start phase.
        Place(s.placementPhase);
    }
    if (s.body != 0) {
        AddBody();
    } else {
        RemoveBody();
    }
    for (const EnterMessage& message : s.enterMessages) {
        if (message.client) {
            message.client->Receive(this, message.message, message.p1, 0);
        }
    }
    for (Cue& cue : s.cues) {
        cue.played = false;
    }
    // Contact matters only if it changes the state or deals damage, so the cube is disabled when
    // the state has neither.
    logicCube_.SetEnabled(s.contactTarget == kStateVisualNoTarget && s.contactDamage == 0 ? 0 : 1);
    stateTimer_ = 0.0f;
}

// Advances one frame: time-out first, then the ramps with their sequences and cues, and the wrap
// transitions last, so a state entered through a wrap first advances on the next update.
void CStateVisual::Update(float dt) {
    State* s = CurrentState();
    if (!s) {
        return;
    }
    if (s->timeoutTarget != kStateVisualNoTarget) {
        stateTimer_ += dt;
        if (stateTimer_ > s->timeout) {
            // Resetting before the change means that a refused or invalid entry waits for the full
            // time again instead of being retried on the next frame.
            stateTimer_ = 0.0f;
            EnterState(s->timeoutTarget);
            s = CurrentState();
        }
    }
    // Taken after a possible time-out entry and before the placement ramp moves, so a jump made by
    // that entry is not seen as motion, while this frame's movement is.
    previous_ = placement_;
    bool visualWrapped = false;
    bool placementWrapped = false;
    if (s->visualRuns != 0) {
        visualRamp_.Advance(visualBackwards_ ? -dt : dt);
        visualWrapped = visualRamp_.HasOverflowed() != 0;
        if (s->sequences[0]) {
            s->sequences[0]->FireUntil(visualRamp_.GetPhase(), this);
        }
        // Cues follow the placement ramp whenever it runs and use the visual phase only if it does
        // not, so one cue is not tested against two clocks.
        if (s->placementRuns == 0) {
            for (Cue& cue : s->cues) {
                if (cue.sound && !cue.played && cue.triggerPhase < visualRamp_.GetPhase()) {
                    cue.played = true;
                    cue.sound->Play();
                }
            }
        }
    }
    if (s->placementRuns != 0) {
        placementRamp_.Advance(placementBackwards_ ? -dt : dt);
        placementWrapped = placementRamp_.HasOverflowed() != 0;
        Place(placementRamp_.GetPhase());
        if (s->sequences[1]) {
            s->sequences[1]->FireUntil(placementRamp_.GetPhase(), this);
        }
        for (Cue& cue : s->cues) {
            // A cue at exactly the current phase plays here, so one at 0 can sound while the ramp
            // still stands at 0. The played flag limits it to once per state entry.
            if (cue.sound && !cue.played && cue.triggerPhase <= placementRamp_.GetPhase()) {
                cue.played = true;
                cue.sound->Play();
            }
        }
    }
    // When both ramps wrap in the same frame and both have targets, the visual's target wins and
    // the placement's wrap is dropped.
    if (s->visualWrapTarget != kStateVisualNoTarget && visualWrapped) {
        EnterState(s->visualWrapTarget);
    } else if (s->placementWrapTarget != kStateVisualNoTarget && placementWrapped) {
        EnterState(s->placementWrapTarget);
    }
}

void CStateVisual::Draw() {
    const State* s = CurrentState();
    // Visibility is sampled at the placement phase, so it follows the movement along the path and
    // not the visual's own animation.
    if (!s || !s->instance || (visibility_ && visibility_->Evaluate(placementRamp_.GetPhase()) == 0)) {
        return;
    }
    s->instance->Draw(placement_, 0, visualRamp_.GetPhase());
}

// Deals the state's damage first and changes state afterwards. The transition target comes from
// the state that was current when the contact arrived, even if the damaged actor's reaction
// changes it meanwhile.
void CStateVisual::Contact(IRVUnknown* sender, const ContactRecord& contact) {
    const State* s = CurrentState();
    if (!s) {
        return;
    }
    if (s->contactDamage != 0) {
        if (IRVActor* other = QueryAs<IRVActor>(sender, IRVActorId)) {
            DamageRecord hit;
            hit.amount = s->contactDamage;
            // The push points from this actor to the other and ignores height: from (0, 0, 0) to
            // (3, 4, 9) it becomes (0.6, 0.8, 0).
            hit.push = HorizontalPush(placement_.position, other->GetTransform()->position, 1.0f);
            hit.serial = actors_ ? actors_->NextId() : 0;
            hit.touched = contact.other;
            other->Receive(this, DamageMessage, reinterpret_cast<uintptr_t>(&hit), 0);
        }
    }
    if (s->contactTarget != kStateVisualNoTarget) {
        EnterState(s->contactTarget);
    }
}

void CStateVisual::Signalled(uint32_t value) {
    const State* s = CurrentState();
    if (!s) {
        return;
    }
    // The first entry with a matching value decides and ends the search, even when it has no
    // target, so a later entry with the same value is never reached.
    for (const Signal& signal : s->signals) {
        if (signal.value == value) {
            if (signal.target != kStateVisualNoTarget) {
                EnterState(signal.target);
            }
            return;
        }
    }
}
