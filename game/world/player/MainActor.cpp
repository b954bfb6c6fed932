/*
 * Runs the on-foot player as a client of the actor manager. Build binds the stored record, and
 * Link must follow before messages arrive, because it resolves the collaborators and ends in
 * Reset. Receive then dispatches the messages: Update counts down timers, lets the current
 * behaviour move position_ and corrects the move on slopes, PostUpdate applies harmful ground and
 * ceilings and copies the result into transform_, and Draw poses the characters from it. Hits from
 * other actors and from the ground meet in TakeHit, which changes behaviour through SetBehaviour.
 * The body descriptor holds pointers to position_, bodyExtent_ and body_, so physics works on the
 * same state as the behaviours.
 */
#include "game/world/player/MainActor.h"

#include "core/app/SFXManagerInterface.h"
#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/io/DeviceControl.h"
#include "core/resource/Resolve.h"
#include "core/scope/ScopeManager.h"
#include "foundation/util/RandomNext.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/collision/LogicCollisionSystem.h"
#include "game/world/event/EventSequence.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/message/ScorePanelInterface.h"
#include "game/world/physics/PhysicCollisionSystem.h"
#include "game/world/player/MainActorRecord.h"
#include "game/world/player/MainBehaviour.h"
#include "game/world/state/SceneControl.h"
#include "graphics/camera/Visual.h"
#include "graphics/character/Character.h"
#include "graphics/character/CharacterVisual.h"
#include "graphics/character/EmbeddedCharacter.h"
#include "graphics/transform/Transformation.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace record = main_actor_record;
namespace checkpoint = main_actor_checkpoint;

namespace {

// Converts the stored speed per second to units per tick: a stored 600 becomes 2.
constexpr float kTicksPerSecond = 300.0f;

RandomNext blinkRandom;

// Reference 0 stands for an absent collaborator and gives null without asking the resolver, so
// users of the result must check it.
template <typename T>
T* ResolveOptional(IRVScopeProxy* resolver, uint32_t reference, const char* what) {
    return reference != 0 ? ResolveAs<T>(resolver, reference, what) : nullptr;
}

// Truncation toward zero of a stored amount that may be out of the integer range or not finite.
int32_t TruncatedAmount(float value) {
    // NaN would fail both comparisons below and reach the cast, which is undefined for it.
    // Infinities also end here as 0 and are not clamped.
    if (!std::isfinite(value)) {
        return 0;
    }
    // This is the largest float below 2^31. The next one is 2^31 itself, which no longer fits, so
    // everything from here up takes the integer maximum.
    if (value >= 2147483520.0f) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -2147483648.0f) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

// A looping clip is measured by the distance it travels and other clips by their duration. A
// looping clip with travel (3, 4, 0) has length 5, and one without a travel vector has length 0.
float ClipLength(const ICharacter& character) {
    if (character.IsLooping()) {
        const Vector3* travel = character.GetSetVector();
        return travel ? std::sqrt(Vector3LengthSquared(*travel)) : 0.0f;
    }
    return character.GetDuration();
}

// Copied bytewise because saved data need not be aligned for a Vector3. The caller must make sure
// that the whole vector lies inside the buffer.
Vector3 ReadVector(const uint8_t* bytes, size_t offset) {
    Vector3 v{};
    std::memcpy(&v, bytes + offset, sizeof(v));
    return v;
}

} // namespace

void ResetMainActorRandom() {
    blinkRandom.Reset();
}

CMainActor* CMainActor::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView r = construction.record;
    // This check has to come first: the offsets below and the constructor read fixed places in the
    // record and rely on its full size.
    if (!r.Has(0, record::kSize)) {
        error = "player record outside the image";
        return nullptr;
    }
    CCharacter* character =
        BindEmbeddedCharacter(r, r.I32(record::kCharacterOffset), *construction.arena, error);
    if (!character) {
        return nullptr;
    }
    CCharacter* shadow = nullptr;
    // False means that binding failed. On success the shadow may still be null, which Link and
    // Draw allow for.
    if (!BindOptionalEmbeddedCharacter(r, r.I32(record::kShadowOffset), *construction.arena, shadow, error)) {
        return nullptr;
    }
    auto* devices = GetInterfaceAs<IRVDeviceControl>(DeviceControlId, IRVDeviceControlId);
    return construction.arena->New<CMainActor>(r, construction.key, character, shadow,
                                               devices ? devices->GetControllerEngine() : nullptr);
}

// Copies stored values only; references stay numbers until Link. A stored blink chance of 50
// becomes a threshold of 2147483600, about half the 32-bit range, while a chance above 100 would
// wrap around. The body descriptor receives addresses of members, which is one reason the object
// must not be copied.
CMainActor::CMainActor(ByteView r, uint32_t key, CCharacter* character, CCharacter* shadow,
                       IRVControllerEngine* controller)
    : CAbsActor(r), key_(key), startTransformationReference_(r.U32(record::kStartTransformationOffset)),
      fastGaitThreshold_(r.F32(record::kFastGaitThresholdOffset)),
      maxGroundSpeed_(r.F32(record::kMaxGroundSpeedOffset) * (1.0f / kTicksPerSecond)),
      vibrationCounter_(r.I32(record::kVibrationCounterOffset)),
      contactDamage_(r.I32(record::kContactDamageOffset)), startDelay_(r.F32(record::kStartDelayOffset)),
      deathBehaviourReference_(r.U32(record::kDeathBehaviourOffset)),
      hurtBehaviourReference_(r.U32(record::kHurtBehaviourOffset)),
      startBehaviourReference_(r.U32(record::kStartBehaviourOffset)),
      blinkVisualReference_(r.U32(record::kBlinkVisualOffset)),
      blinkDuration_(r.F32(record::kBlinkDurationOffset)),
      blinkThreshold_(r.U32(record::kBlinkChanceOffset) * kBlinkChanceScale),
      shadowScale_(r.F32(record::kShadowScaleOffset)), bodyWidth_(r.F32(record::kBodyWidthOffset)),
      scorePanelReference_(r.U32(record::kScorePanelOffset)),
      sceneControllerReference_(r.U32(record::kSceneControllerOffset)),
      extraLifeReference_(r.U32(record::kExtraLifeClientOffset)),
      restoreHeight_(r.F32(record::kRestoreHeightOffset)), character_(character), shadow_(shadow),
      currentCharacter_(character), pad_(controller),
      bodyDescriptor_(&position_, &previousPosition_, &bodyExtent_, &body_) {
    for (size_t i = 0; i < record::kHitEffectCount; ++i) {
        hitEffectReferences_[i] = r.U32(record::kHitEffectOffset + 4 * i);
    }
    transform_.rotation.SetIdentity();
    defaultSurface_.grip = 1.0f;
    // Points into this object, so there is a surface with normal grip before physics has reported
    // one.
    body_.surface = &defaultSurface_;
    body_.ceilingZ = kNoCeiling;
}

CMainActor::~CMainActor() {
    // Looked up again: at shutdown the manager may be gone before the scopes. The collision and scheduling
    // nodes leave their systems by themselves.
    if (sounds_ && GetInterfaceAs<IRVSFXManager>(SFXManagerId, IRVSFXManagerId) == sounds_) {
        // Reset handed the manager the address of position_, which ends with this object.
        sounds_->SetHearingPosition(nullptr);
    }
}

// The order matters at the end: Reset enters the start behaviour, evaluates the start
// transformation and draws a hit serial, so whatever it uses must be resolved by then.
void CMainActor::Link(const ResourceConstruction& construction) {
    IRVScopeProxy* resolver = construction.resolver;
    character_->Link(resolver);
    if (shadow_) {
        shadow_->Link(resolver);
    }
    blinkVisual_ = ResolveOptional<CCharacterVisual>(resolver, blinkVisualReference_, "player blink visual");
    if (blinkVisual_) {
        ICharacter* blink = blinkVisual_->GetCharacter();
        // Clip 0 is the resting clip and clip 1 the blink. The ramp starts with one full pass of
        // the resting clip.
        blink->SetCurrentSet(0);
        blinkRamp_.Init(blink->GetDuration(), 0.0f);
    }
    scorePanel_ = ResolveAs<IRVScorePanel>(resolver, scorePanelReference_, "player score panel");
    CResourceObject* scene = ResolveObject(resolver, sceneControllerReference_, "player scene controller");
    sceneControl_ = dynamic_cast<ISceneControl*>(scene);
    sceneClient_ = dynamic_cast<IRVClient*>(scene);
    // The scene controller must offer both interfaces. If one is missing both pointers are
    // cleared, so they are either both set or both null.
    if (scene && (!sceneControl_ || !sceneClient_)) {
        TraceWrongType(sceneControllerReference_, "player scene controller");
        sceneControl_ = nullptr;
        sceneClient_ = nullptr;
    }
    startTransformation_ =
        ResolveAs<ITransformation>(resolver, startTransformationReference_, "player start transformation");

    actors_ = GetInterfaceAs<IRVActorManager>(ActorManagerId, IRVActorManagerId);
    physics_ = GetInterfaceAs<IRVPhysicCollisionSystem>(PhysicCollisionSystemId, IRVPhysicCollisionSystemId);
    logic_ = GetInterfaceAs<IRVLogicCollisionSystem>(LogicCollisionSystemId, IRVLogicCollisionSystemId);
    sounds_ = GetInterfaceAs<IRVSFXManager>(SFXManagerId, IRVSFXManagerId);
    physicNode_.descriptor = &bodyDescriptor_;
    physicNode_.flag = 0;
    physicNode_.owner = this;
    if (physics_) {
        physics_->Add(&physicNode_);
    }
    // Contacts start out on the main character's bones. PlayAnimation rebinds them when another
    // character is played.
    boneDescriptor_.BindCharacter(character_, &position_);
    logicNode_.descriptor = &boneDescriptor_;
    logicNode_.owner = this;
    if (logic_) {
        logic_->Add(&logicNode_);
    }

    deathBehaviour_ =
        ResolveOptional<IMainBehaviour>(resolver, deathBehaviourReference_, "player death behaviour");
    startBehaviour_ =
        ResolveOptional<IMainBehaviour>(resolver, startBehaviourReference_, "player start behaviour");
    hurtBehaviour_ =
        ResolveOptional<IMainBehaviour>(resolver, hurtBehaviourReference_, "player hurt behaviour");

    eventSequence_ = nullptr;
    scopes_.Join(ScopeManagerId, IRVScopeManagerId, this, 0);
    clientInfo_.SetWholeTrack(this, kClientDefaultFlags, 0, key_);
    clientInfo_.savedFlags = kClientDefaultFlags;
    if (actors_) {
        actors_->Register(this, &clientInfo_);
    }

    for (size_t i = 0; i < record::kHitEffectCount; ++i) {
        hitEffects_[i] = ResolveOptional<IVisual>(resolver, hitEffectReferences_[i], "player hit effect");
    }
    extraLife_ = ResolveOptional<IRVClient>(resolver, extraLifeReference_, "player extra-life client");
    Reset();
}

// The view looks at the member itself, so its contents change when a later update writes the
// velocity.
ByteView CMainActor::GetDataBlock() {
    return ByteView(reinterpret_cast<const uint8_t*>(&dataBlock_), sizeof(dataBlock_));
}

// Serves both the first start and each restore, so it must undo what death and earlier movement
// left behind.
void CMainActor::Reset() {
    // Undoes the switch-off made in SetBehaviour when the player died.
    boneDescriptor_.SetEnabled(1);
    // The box is centred on the position sideways and rises from the feet: a width of 100 gives
    // -50 to 50 in x and y, and 0 to 300 in z.
    const float half = bodyWidth_ * 0.5f;
    bodyExtent_ = BoundingBox{{-half, -half, 0.0f}, {half, half, kBodyHeight}};
    // Without a start transformation the player keeps its present position and heading.
    if (startTransformation_) {
        const ObjectTransform* start = startTransformation_->Evaluate(0.0f);
        position_ = start->position;
        heading_.SetYawFromMatrix(start->rotation);
    }
    transform_.position = position_;
    previousPosition_ = position_;
    hitSerial_ = actors_ ? actors_->NextId() : 0;
    eventSequence_ = nullptr;
    animationPhase_ = 0.0f;
    // Switched by hand, because SetBehaviour refuses to leave the death behaviour and a restore
    // after death has to.
    if (behaviour_) {
        behaviour_->Leave();
    }
    behaviour_ = startBehaviour_;
    if (behaviour_) {
        // Enter runs before the body state, velocity and speed are cleared below, so values it
        // gives them do not last.
        behaviour_->Enter(this);
    }
    body_.support = nullptr;
    body_.surface = &defaultSurface_;
    body_.groundNormal = Vector3{0.0f, 0.0f, 1.0f};
    // Equal heights make IsOnGround true at once, before physics has looked for the ground.
    body_.groundZ = position_.z;
    body_.ceilingZ = kNoCeiling;
    protection_ = 0;
    velocity_ = Vector3{};
    // A reset player stands: the ground speed it had before does not carry it on.
    currentSpeed_ = 0.0f;
    deathTimer_ = 0.0f;
    deathTimerArmed_ = false;
    // Until this runs out Update does nothing else, and post-update and drawing are skipped. It
    // applies after a restore as well.
    freezeTimer_ = startDelay_;
    if (sounds_) {
        // The manager gets the address and not a copy, so hearing can follow the player without
        // further calls.
        sounds_->SetHearingPosition(&position_.x);
    }
}

// A player without a behaviour does not count as alive, so it takes no hits, score, health or
// lives. Without a death behaviour, having any behaviour is enough.
bool CMainActor::IsAlive() const {
    return behaviour_ && behaviour_ != deathBehaviour_;
}

// Leaves the old behaviour before entering the new one. Null is accepted and leaves the player
// without a behaviour.
void CMainActor::SetBehaviour(IMainBehaviour* next) {
    if (behaviour_ && behaviour_ == deathBehaviour_) {
        // The flag stays set after the timer has run out, so further requests cannot start a
        // second countdown. Reset clears it.
        if (!deathTimerArmed_) {
            deathTimerArmed_ = true;
            FadeMusic(1);
            boneDescriptor_.SetEnabled(0);
            deathTimer_ = kDeathSeconds;
        }
        return;
    }
    // The serial travels in the damage this player deals, so hits dealt between two requests share
    // a number. Asking for the current behaviour again renews the serial without leaving and
    // re-entering it.
    hitSerial_ = actors_ ? actors_->NextId() : 0;
    if (next == behaviour_) {
        return;
    }
    if (behaviour_) {
        behaviour_->Leave();
    }
    // Set before Enter, so that a behaviour which asks for the current one, or switches again from
    // Enter, finds itself in place.
    behaviour_ = next;
    if (behaviour_) {
        behaviour_->Enter(this);
    }
}

void CMainActor::PlayAnimation(int32_t clip, int32_t restart, float duration, ICharacter* character) {
    ICharacter* playing = character ? character : character_;
    currentCharacter_ = playing;
    playing->SetCurrentSet(clip);
    // Read before the ramp is set up anew, so the running phase can be carried over: at phase 0.4
    // and without restart, the new clip begins at 0.4.
    const float startPhase = restart ? 0.0f : animationRamp_.GetPhase();
    // The length is taken after the clip is selected, because it belongs to the current set. The
    // comparison is exact, so callers must pass -1 itself.
    if (duration == -1.0f) {
        duration = ClipLength(*playing);
    }
    animationRamp_.Init(duration, 0.0f);
    animationRamp_.SetMode(1);
    animationRamp_.SetPhase(startPhase);
    RebindBones();
}

// Keeps contacts on the character being played, which can be one supplied by a fatal hit.
void CMainActor::RebindBones() {
    // A character of another kind than the engine's keeps the bones of the last one.
    if (auto* bones = dynamic_cast<CCharacter*>(currentCharacter_)) {
        boneDescriptor_.BindCharacter(bones, &position_);
    }
}

void CMainActor::SetEventSequence(CEventSequence* sequence) {
    if (eventSequence_) {
        eventSequence_->StopAll();
    }
    eventSequence_ = sequence;
    if (eventSequence_) {
        // Uses the ramp as it is now, so an animation that belongs to the sequence must be started
        // first, as TakeHit does.
        eventSequence_->Rewind(animationRamp_.GetPhase());
    }
}

void CMainActor::FadeMusic(int32_t out) {
    if (sceneControl_) {
        sceneControl_->FadeMusic(out);
    }
}

// Falls back to the default surface, so callers need no null check.
const GroundSurface& CMainActor::Surface() const {
    return body_.surface ? *body_.surface : defaultSurface_;
}

// Returns 1 when the hit counted and 0 when it was ignored. A counted hit shows effects, vibrates
// the pad and goes to the score panel, whose answer decides between dying and being hurt.
int32_t CMainActor::TakeHit(const Hit& hit) {
    if (!IsAlive()) {
        return 0;
    }
    // With protection running, 99 is ignored and 100 gets through. Piercing helps against guard
    // only; it does not pass the protection timer.
    if (hit.amount < kUnstoppableDamage && (protection_ != 0 || (guard_ != 0 && hit.pierce == 0))) {
        return 0;
    }
    // A copy, so that raising the effect to body height leaves the player's own placement alone.
    ObjectTransform effectPlacement = transform_;
    effectPlacement.position.z += kHitEffectHeight;
    for (IVisual* effect : hitEffects_) {
        if (effect) {
            effect->Draw(effectPlacement, 0, 0.0f);
        }
    }
    vibrationCounter_ -= hit.amount;
    if (IRVControllerEngine* controller = pad_.GetController(); controller && !controller->IsVibrating()) {
        controller->SetVibration(255, 255, 0);
    }
    // A true answer is treated as fatal. The life is taken here, so UpdateDeathTimer later sees
    // the reduced count. Without a score panel no hit is fatal.
    if (scorePanel_ && scorePanel_->TakeDamage(hit.amount)) {
        scorePanel_->LoseLives(1);
        if (deathBehaviour_) {
            SetBehaviour(deathBehaviour_);
        }
        if (hit.fatalCharacter) {
            // Played after the death behaviour was entered, so it replaces a clip started by
            // Enter. The sequence follows last, to be rewound to the new phase.
            PlayAnimation(0, 1, -1.0f, hit.fatalCharacter);
        }
        if (hit.fatalSequence) {
            SetEventSequence(hit.fatalSequence);
        }
        return 1;
    }
    // Protection still running is not extended: an unstoppable hit with 200 ticks left leaves 200.
    if (protection_ <= 0) {
        protection_ = kProtectionTicks;
    }
    if (hurtBehaviour_) {
        SetBehaviour(hurtBehaviour_);
    }
    // Added after the behaviour switch, so an Enter that sets the velocity cannot wipe out the
    // push.
    if (hit.push) {
        Vector3AddInPlace(velocity_, *hit.push);
    }
    return 1;
}

uintptr_t CMainActor::TakeDamageRecord(uintptr_t p1) {
    const auto* damage = reinterpret_cast<const DamageRecord*>(p1);
    if (!damage) {
        return 0;
    }
    // The record's ignoreProtection is passed on as pierce, so it gets past guard but not past the
    // protection timer. The push is a pointer into the record and is used during this call only.
    return static_cast<uintptr_t>(TakeHit({damage->amount, damage->fatalCharacter, damage->fatalSequence,
                                           damage->ignoreProtection, &damage->push}));
}

// The player hurts the other party only when its own touching part carries the attack category.
// The sender of the contact is the victim.
void CMainActor::DealContactDamage(IRVUnknown* sender, uintptr_t p1) {
    const auto* contact = reinterpret_cast<const ContactRecord*>(p1);
    if (!contact || !contact->own || (contact->own->GetCategory() & kAttackCategory) == 0) {
        return;
    }
    auto* victim = QueryAs<IRVClient>(sender, IRVClientId);
    if (!victim) {
        return;
    }
    // The record lives on the stack, so its address is good only while the victim's Receive runs.
    DamageRecord damage;
    damage.amount = contactDamage_;
    damage.serial = hitSerial_;
    damage.touched = contact->other;
    victim->Receive(this, DamageMessage, reinterpret_cast<uintptr_t>(&damage), 0);
}

// The meaning of p1 depends on the message: a plain amount for score, health and lives, otherwise
// mostly a pointer. Unknown messages return 0.
uintptr_t CMainActor::Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) {
    switch (message) {
    case DamageMessage:
    case TouchDamageMessage:
        return TakeDamageRecord(p1);
    case AddScoreMessage:
        if (IsAlive() && scorePanel_) {
            scorePanel_->AddScore(static_cast<int32_t>(p1));
        }
        return 0;
    case AddHealthMessage:
        if (IsAlive() && scorePanel_) {
            scorePanel_->AddHealth(static_cast<int32_t>(p1));
        }
        return 0;
    case AddLifeMessage:
        if (IsAlive() && scorePanel_) {
            scorePanel_->AddLives(static_cast<int32_t>(p1));
            if (extraLife_) {
                extraLife_->Receive(this, EventFireMessage, 0, 0);
            }
        }
        return 0;
    case BounceMessage:
        if (behaviour_ && p1) {
            behaviour_->Bounce(*reinterpret_cast<const Vector3*>(p1));
        }
        return 0;
    case SaveStateMessage:
        return static_cast<uintptr_t>(SaveState(p1));
    case RestoreStateMessage:
        RestoreState(p1);
        return 0;
    case ActorUpdateMessage:
        Update(*reinterpret_cast<const float*>(p1), static_cast<int32_t>(p2), p1, p2);
        return 0;
    // The update that uses up the freeze returns early, but a post-update after it passes, so
    // transform_ is set before the player is drawn again.
    case ActorPostUpdateMessage:
        if (freezeTimer_ <= 0.0f) {
            PostUpdate();
        }
        return 0;
    case ActorDrawMessage:
        if (freezeTimer_ <= 0.0f) {
            Draw();
        }
        return 0;
    case ActorQueryIdMessage:
        if (p1) {
            *reinterpret_cast<uint32_t*>(p1) = key_;
        }
        return 1;
    case ContactMessage:
        DealContactDamage(sender, p1);
        return 0;
    case SetOrientationMessage:
        if (p1) {
            pad_.SetCameraBasis(reinterpret_cast<const float*>(p1));
        }
        return 0;
    // Moves position_ alone; transform_ follows in the next post-update.
    case BodyPositionMessage:
        if (p1) {
            position_ = *reinterpret_cast<const Vector3*>(p1);
        }
        return 0;
    // p1 points to a turn that is added to the heading, so the player rotates along with what
    // carries it.
    case PlatformCarryMessage:
        if (p1) {
            heading_.SetYaw(heading_.GetYaw() + *reinterpret_cast<const float*>(p1));
        }
        return 0;
    case SceneActiveMessage:
        FadeMusic(0);
        return 0;
    default:
        return 0;
    }
}

void CMainActor::Update(float seconds, int32_t ticks, uintptr_t p1, uintptr_t p2) {
    if (freezeTimer_ > 0.0f) {
        freezeTimer_ -= seconds;
        return;
    }
    // While the timer runs the behaviour gets no updates, but PostUpdate and Draw still go on.
    if (deathTimer_ > 0.0f) {
        UpdateDeathTimer(seconds);
        return;
    }
    if (protection_ > 0) {
        protection_ -= ticks;
        // 10 ticks left minus 15 would give -5. Negative values have high bits set, so the blink
        // test in Draw would hide the player for good.
        if (protection_ < 0) {
            protection_ = 0;
        }
    }
    // Read before the behaviour runs, so HandleInput sees the input of this update.
    pad_.Update();
    Blink(seconds);
    // Must be stored before the behaviour moves the player: SlideOnSlope takes the move from the
    // difference.
    previousPosition_ = position_;
    if (behaviour_) {
        behaviour_->HandleInput();
        behaviour_->Update(seconds, ticks);
    }
    SlideOnSlope(seconds);
    animationPhase_ = animationRamp_.GetPhase();
    const bool rampRanOut = animationRamp_.HasOverflowed() != 0;
    if (eventSequence_) {
        // A looping clip has started over, so its sequence goes back to 0 and early events can
        // fire again in the new pass.
        if (rampRanOut && character_->IsLooping()) {
            eventSequence_->Rewind(0.0f);
        }
        eventSequence_->Receive(this, EventTickMessage, p1, p2);
        eventSequence_->FireUntil(animationPhase_, this);
    }
    if (rampRanOut && vibrationCounter_ <= 0) {
        if (IRVControllerEngine* controller = pad_.GetController()) {
            controller->SetVibration(0, 0, 0);
        }
    }
    // Frozen and dying updates return earlier and leave the last copy in place.
    dataBlock_ = velocity_;
}

// Acts when the countdown reaches 0. With a life left the scope manager is asked to restore; with
// none, or without a score panel, the scene is changed instead, from index 3 to 5 for example.
void CMainActor::UpdateDeathTimer(float seconds) {
    deathTimer_ -= seconds;
    if (deathTimer_ > 0.0f) {
        return;
    }
    if (scorePanel_ && scorePanel_->GetLives() >= 1) {
        if (IRVScopeManager* scopes = scopes_.Get()) {
            scopes->Receive(this, RestoreStateMessage, 0, 0);
        }
    } else if (sceneClient_) {
        const uintptr_t index = sceneClient_->Receive(this, GetSceneIndexMessage, 0, 0);
        sceneClient_->Receive(this, GotoSceneMessage, index + 2, 0);
    }
}

// Each time the resting clip ends, one random draw decides whether a blink follows; otherwise it
// plays again. After a blink the resting clip returns without a draw, so two blinks never follow
// each other directly.
void CMainActor::Blink(float seconds) {
    if (!blinkVisual_) {
        return;
    }
    blinkRamp_.Advance(seconds);
    if (!blinkRamp_.HasOverflowed()) {
        return;
    }
    ICharacter* blink = blinkVisual_->GetCharacter();
    if (blink->GetCurrentSet() == 0 && blinkRandom.Next() < blinkThreshold_) {
        blink->SetCurrentSet(1);
        blinkRamp_.Init(blinkDuration_, 0.0f);
    } else {
        blink->SetCurrentSet(0);
        blinkRamp_.Init(blink->GetDuration(), 0.0f);
    }
}

void CMainActor::SlideOnSlope(float seconds) {
    const Vector3& n = body_.groundNormal;
    // Applies only if the step began exactly at ground height, on slippery ground or a slope
    // steeper than about 41 degrees, where the normal's z falls below 0.75.
    if (body_.groundZ != previousPosition_.z || (n.z >= kSteepNormalZ && Surface().slippery == 0)) {
        return;
    }
    // Tilt is the squared sine of the slope angle. For a normal of (0.8, 0, 0.6) it is 0.64 and
    // downhill is (0.3072, 0, -0.4096), which lies in the slope. Its length of 0.512 gives 384
    // units a second, so steeper ground slides faster.
    const float tilt = n.x * n.x + n.y * n.y;
    const Vector3 downhill{n.x * n.z * tilt, n.y * n.z * tilt, -tilt * tilt};
    float mx = position_.x - previousPosition_.x;
    float my = position_.y - previousPosition_.y;
    const float along = mx * n.x + my * n.y;
    // Moving uphill (along < 0 needs a tilted normal, so tilt > 0).
    if (along < 0.0f) {
        // Removes the uphill part and keeps movement across the slope. On that normal a step of
        // (-10, 0) has along = -8, and -8 / 0.64 * 0.8 = -10 is taken off, leaving 0.
        mx -= along / tilt * n.x;
        my -= along / tilt * n.y;
    }
    const float slide = kSlideRate * seconds;
    // Height is built from the previous position, so a height change made by the behaviour in this
    // update is replaced by the slide.
    position_ =
        Vector3{previousPosition_.x + mx + downhill.x * slide, previousPosition_.y + my + downhill.y * slide,
                previousPosition_.z + downhill.z * slide};
}

void CMainActor::PostUpdate() {
    if (behaviour_) {
        behaviour_->PostUpdate();
    }
    const GroundSurface& surface = Surface();
    // Exact equality means standing on the ground. The hit does not pierce, so guard and
    // protection hold it off below 100. A stored 0.5 truncates to 0 but still counts as a hit.
    if (position_.z == body_.groundZ && surface.damage != 0.0f) {
        TakeHit({TruncatedAmount(surface.damage), surface.character, surface.eventSequence, 0, nullptr});
    }
    if (position_.z + body_.headHeight > body_.ceilingZ) {
        // With a ceiling at 400 and a head height of 280, a player above 120 is set to 118 and
        // stops rising. If that is not above the ground there is no room, and the position stays.
        const float below = body_.ceilingZ - (body_.headHeight + kCeilingClearance);
        if (below > body_.groundZ) {
            position_.z = below;
            velocity_.z = 0.0f;
        }
    }
    // Comes last, so that drawing and hit effects use the corrected position.
    bodyDescriptor_.GetPosition(transform_.position);
    transform_.rotation = *heading_.GetRotation();
}

void CMainActor::Draw() {
    currentCharacter_->SetPhase(animationRamp_.GetPhase());
    currentCharacter_->PoseAtPlacement(transform_);
    bool shadowPosed = false;
    if (shadow_) {
        // The shadow shrinks with height: 200 units up the divisor is 1.9.
        const float falloff = 1.0f + kShadowFalloff * (position_.z - body_.groundZ);
        // Far enough below its ground the blob would turn inside out: then no shadow.
        if (falloff > 0.0f) {
            const float scale = shadowScale_ / falloff;
            ObjectTransform placement = transform_;
            placement.position.z = body_.groundZ;
            for (float& element : placement.rotation.m) {
                element *= scale;
            }
            shadow_->PoseAtPlacement(placement);
            shadowPosed = true;
        }
    }
    // The bit is set for 32 ticks in every 64: from 600 down to 576 the player shows, from 575 to
    // 544 it is hidden. Posing is done above, so the bones used for contacts keep moving while it
    // is hidden.
    if ((protection_ & kBlinkBit) != 0 && IsAlive()) {
        return;
    }
    currentCharacter_->DrawParts();
    if (shadowPosed) {
        shadow_->DrawParts();
    }
}

// Writes the position, the previous position and the yaw and returns the size written, or 0
// without a buffer. The buffer must hold the full checkpoint size. Behaviour, velocity and timers
// are not saved, since a restore resets them.
int32_t CMainActor::SaveState(uintptr_t p1) const {
    if (!p1) {
        return 0;
    }
    auto* out = reinterpret_cast<uint8_t*>(p1);
    const float yaw = heading_.GetYaw();
    std::memcpy(out + checkpoint::kPositionOffset, &position_, sizeof(Vector3));
    std::memcpy(out + checkpoint::kPreviousPositionOffset, &previousPosition_, sizeof(Vector3));
    std::memcpy(out + checkpoint::kYawOffset, &yaw, sizeof(float));
    return static_cast<int32_t>(checkpoint::kSize);
}

// Reset goes first because it overwrites the position and heading. With null the player simply
// stays at its start.
void CMainActor::RestoreState(uintptr_t p1) {
    Reset();
    if (!p1) {
        return;
    }
    const auto* saved = reinterpret_cast<const uint8_t*>(p1);
    position_ = ReadVector(saved, checkpoint::kPositionOffset);
    position_.z += restoreHeight_;
    previousPosition_ = ReadVector(saved, checkpoint::kPreviousPositionOffset);
    float yaw = 0.0f;
    std::memcpy(&yaw, saved + checkpoint::kYawOffset, sizeof(float));
    heading_.SetYaw(yaw);
    // Done here because the freeze set by Reset can hold back PostUpdate, and transform_ would
    // keep the old place until then.
    bodyDescriptor_.GetPosition(transform_.position);
    transform_.rotation = *heading_.GetRotation();
    // Taken after the height was added, so the raised player counts as standing on the ground.
    body_.groundZ = position_.z;
}
