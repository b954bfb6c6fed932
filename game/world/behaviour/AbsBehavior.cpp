/*
 * Turns a stored state record into a behaviour and runs that state for an actor. CheckRecord has
 * to pass before construction, which copies both tables with null targets. The first Begin stores
 * the actor and links, turning stored references into pointers. Every Begin then applies the state
 * words, rewinds the sounds and sends the enter messages, unless it was called from inside that
 * sending. Update follows the animation ramp, and GetTransition answers which behaviour an event
 * leads to.
 */
#include "game/world/behaviour/AbsBehavior.h"

#include "core/resource/Resolve.h"
#include "foundation/util/Trace.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/behaviour/BehaviorActor.h"
#include "game/world/behaviour/BehaviorRecord.h"
#include "game/world/message/GameMessages.h"
#include "game/world/state/CurrentDifficulty.h"
#include "game/world/trigger/StoredMessage.h"
#include "graphics/PhaseRamp.h"
#include "graphics/character/Character.h"

#include <cmath>

namespace {

namespace record = behavior_record;

// One table's position, counted in bytes from the record's start, and its number of entries.
struct TableWord {
    uint16_t offset;
    uint16_t count;
};

TableWord ReadTable(ByteView r, size_t offset) {
    return {r.U16(offset), r.U16(offset + 2)};
}

// The transition table counts only when its whole word is not 0.
TableWord TransitionTable(ByteView r) {
    return r.U32(record::kTransitionsOffset) != 0 ? ReadTable(r, record::kTransitionsOffset)
                                                  : TableWord{0, 0};
}

// An enter message's p1 is a stored value: messages whose receivers read through their parameters, and those
// whose p1 names an object, are sent only without one.
bool IsEnterMessageAllowed(uint32_t message, uint32_t p1) {
    if (!IsStoredMessageAllowed(message)) {
        return false;
    }
    if (p1 != 0 && (message == SetCameraTargetMessage || message == EventFireMessage)) {
        TraceFormat("Behaviour enter message 0x%08X refused: its p1 names an object\n", message);
        return false;
    }
    return true;
}

} // namespace

bool CAbsBehavior::CheckRecord(ByteView r, size_t size, std::string& error) {
    if (!r.Has(0, size)) {
        error = "behaviour record outside the image";
        return false;
    }
    const TableWord transitions = TransitionTable(r);
    // The table is checked against the whole view, not against size, so it may lie behind the
    // record's fixed part.
    if (!r.Has(transitions.offset, size_t{transitions.count} * record::kTransitionSize)) {
        error = "behaviour transition table outside the image";
        return false;
    }
    const TableWord messages = ReadTable(r, record::kEnterMessagesOffset);
    if (!r.Has(messages.offset, size_t{messages.count} * record::kEnterMessageSize)) {
        error = "behaviour enter-message table outside the image";
        return false;
    }
    return true;
}

// Most initializers read through record_, which works only because record_ is declared before the
// fields that use it. References stay plain numbers here, since resolving them is left to Link.
CAbsBehavior::CAbsBehavior(const ResourceConstruction& construction)
    : record_(construction.record), resolver_(construction.resolver),
      animationIndex_(record_.I32(record::kAnimationIndexOffset)),
      difficultyValues_{record_.U32(record::kDifficultyValuesOffset),
                        record_.U32(record::kDifficultyValuesOffset + 4),
                        record_.U32(record::kDifficultyValuesOffset + 8)},
      timeout_(record_.F32(record::kTimeoutOffset)), clientReference_(record_.U32(record::kClientOffset)),
      rampFlag_(record_.I32(record::kRampFlagOffset)),
      soundSequence_(record_.Sub(record::kSoundSequenceOffset, kSoundSequenceRecordSize)),
      trackedReference_(record_.U32(record::kTrackedActorOffset)),
      releaseFlag_(record_.I32(record::kReleaseFlagOffset)), killFlag_(record_.I32(record::kKillFlagOffset)),
      collisionMode_(record_.I32(record::kCollisionModeOffset)),
      stateWordB_(record_.U32(record::kStateWordBOffset)),
      stateWordC_(record_.U32(record::kStateWordCOffset)),
      flickerFlag_(record_.I32(record::kFlickerFlagOffset)),
      reverseFlag_(record_.I32(record::kReverseFlagOffset)) {
    const TableWord transitions = TransitionTable(record_);
    transitions_ = construction.arena->NewArray<Transition>(transitions.count);
    for (size_t i = 0; i < transitions_.size(); ++i) {
        const size_t at = transitions.offset + i * record::kTransitionSize;
        transitions_[i] = {record_.U32(at + record::kTransitionEventOffset),
                           record_.U32(at + record::kTransitionTargetOffset),
                           record_.U32(at + record::kTransitionParamOffset), nullptr};
    }
    const TableWord messages = ReadTable(record_, record::kEnterMessagesOffset);
    enterMessages_ = construction.arena->NewArray<EnterMessage>(messages.count);
    for (size_t i = 0; i < enterMessages_.size(); ++i) {
        const size_t at = messages.offset + i * record::kEnterMessageSize;
        enterMessages_[i] = {record_.U32(at + record::kEnterMessageTargetOffset),
                             record_.U32(at + record::kEnterMessageIdOffset),
                             record_.U32(at + record::kEnterMessageParamOffset), nullptr};
    }
}

CAbsBehavior::~CAbsBehavior() {
    // Only Link connects the sound sequence, so a behaviour that never began has nothing to stop.
    if (linked_) {
        soundSequence_.StopAll();
    }
}

void CAbsBehavior::Link() {
    // Set first, so that a Begin arriving while references are being resolved would not link a
    // second time.
    linked_ = true;
    if (clientReference_ != 0) {
        client_ = ResolveAs<IRVClient>(resolver_, clientReference_, "behaviour client");
    }
    for (Transition& transition : transitions_) {
        transition.target =
            ResolveAs<CAbsBehavior>(resolver_, transition.targetReference, "behaviour transition target");
    }
    soundSequence_.Link(record_, resolver_, &actor_->GetActor()->GetTransform()->position.x);
    for (EnterMessage& message : enterMessages_) {
        // A message that is refused or has no target reference keeps its null target, and Begin
        // skips it.
        if (message.targetReference != 0 && IsEnterMessageAllowed(message.message, message.p1)) {
            message.target =
                ResolveAs<IRVClient>(resolver_, message.targetReference, "behaviour enter message");
        }
    }
    if (trackedReference_ != 0) {
        trackedActor_ = ResolveAs<IRVActor>(resolver_, trackedReference_, "behaviour tracked actor");
    }
    difficultyIndex_ = CurrentDifficultyIndex();
    // The index selects one of three stored values, so it must be 0 to 2: with values 10, 20 and
    // 30, index 1 gives 20. Linking happens once, so a later change of difficulty does not alter
    // the choice.
    difficultyValue_ = difficultyValues_[difficultyIndex_];
}

void CAbsBehavior::Begin(IBehaviorActor* actor) {
    // The actor is stored before Link because Link takes the address of its position for the
    // sounds. Link is virtual, so this call also resolves what a subclass adds.
    if (!linked_) {
        actor_ = actor;
        Link();
    }
    actor_->SetStateWords(collisionMode_, stateWordB_, stateWordC_);
    ICharacter* character = actor_->GetMainCharacter();
    if (rampFlag_ != 0 && character) {
        const Vector3* vector = character->GetSetVector();
        // The first argument is the length of the character's set vector: (3, 0, 4) gives 5. A
        // state without the ramp flag, or an actor without a main character, leaves the ramp as it
        // was.
        actor_->GetAnimationRamp()->Init(std::sqrt(Vector3Dot(*vector, *vector)),
                                         reverseFlag_ != 0 ? 1.0f : 0.0f);
    }
    // The sequence may stand where an earlier run of this state left it, so it is rewound, then
    // brought to phase 0 here without waiting for the first Update.
    soundSequence_.Seek(0.0f);
    soundSequence_.AdvanceTo(0.0f);
    // A state begun again by its own enter messages does not send them again: the cycle would never end.
    if (!sendingEnterMessages_) {
        sendingEnterMessages_ = true;
        IRVActor* sender = actor_->GetActor();
        for (const EnterMessage& message : enterMessages_) {
            if (message.target) {
                message.target->Receive(sender, message.message, message.p1, 0);
            }
        }
        sendingEnterMessages_ = false;
    }
    // Comes last, so the state words, sounds and enter messages are dealt with before the actor is
    // told to kill itself.
    if (killFlag_ != 0) {
        actor->KillSelf();
    }
}

void CAbsBehavior::Update(float) {
    // Sounds are timed by the animation's phase rather than by elapsed seconds, so the time step
    // goes unused.
    soundSequence_.AdvanceTo(actor_->GetAnimationRamp()->GetPhase());
}

IRVStateActorBehavior* CAbsBehavior::GetTransition(uint32_t event, uint32_t param) {
    // Contact and signal events must also match the stored parameter; other events ignore it. The
    // first match in table order wins. With contact entries for parameters 3 and 5, a contact with
    // 5 takes the second, and one with 7 returns null.
    const bool matchParam = event == behavior_event::kContact || event == behavior_event::kSignal;
    for (const Transition& transition : transitions_) {
        if (transition.event == event && (!matchParam || transition.param == param)) {
            return transition.target;
        }
    }
    return nullptr;
}

// Combines the events of all transitions bit by bit: events 1 and 4 give 5, and an empty table
// gives 0.
uint32_t CAbsBehavior::GetEventMask() {
    uint32_t mask = 0;
    for (const Transition& transition : transitions_) {
        mask |= transition.event;
    }
    return mask;
}

// Without a tracked actor the answer is the origin, which a caller cannot tell from an actor
// standing there.
Vector3 CAbsBehavior::GetTrackedPosition() {
    return trackedActor_ ? trackedActor_->GetTransform()->position : Vector3{0.0f, 0.0f, 0.0f};
}

void CAbsBehavior::DrawCharacter() {
    ICharacter* character = actor_->GetMainCharacter();
    if (character && animationIndex_ >= 0) {
        character->DrawParts();
    }
}
