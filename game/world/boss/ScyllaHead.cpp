/*
 * Runs a boss head that rides along a track, turns toward a target and shoots at it. Build checks
 * the record, Link registers the head, and the wake message resolves the references that the
 * updates need. From then on Receive drives a state machine: Dormant changes to Watching when the
 * target comes near, Watching and Attacking alternate, and hits lead through Hurt back to Watching
 * or through Dying and Collapsing to Dead. Two ramps carry the motion, one for the phase of the
 * animation and one for the place on the track.
 */
#include "game/world/boss/ScyllaHead.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "core/scope/ScopeManager.h"
#include "core/scope/ScopeMessages.h"
#include "devices/sound/SampleDescriptor.h"
#include "foundation/math/Matrix33.h"
#include "foundation/util/ObjectArena.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/event/EmbeddedCharacter.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/projectile/ProjectileSystem.h"
#include "game/world/state/CurrentDifficulty.h"
#include "graphics/camera/Visual.h"
#include "graphics/character/Character.h"
#include "graphics/character/CharacterVisual.h"
#include "graphics/transform/Transformation.h"

#include <algorithm>
#include <cmath>

namespace {

namespace record = scylla_head_record;

// With closeRangeFlag_ set, a target nearer than this on the ground is attacked without the usual
// wait, and the shot flies at kCloseRangeSpeed instead of the record's speed.
constexpr float kCloseRange = 1200.0f;
constexpr float kCloseRangeSpeed = 8000.0f;
constexpr float kShotArc = 200.0f;
constexpr float kHurtEffectRise = 600.0f;
constexpr float kMaximumFrame = 1.0f;
// The distance ahead at which the head stops closing in, and how much faster it backs up when nearer.
constexpr float kKeepAhead = 500.0f;
constexpr float kBackUpFactor = 30.0f;
constexpr float kDyingTrackFactor = 15.0f;
// Both limits are in turns: 0.12 is 43.2 degrees to either side, 0.1 is 36 degrees up or down.
constexpr float kYawLimit = 0.12f;
constexpr float kPitchLimit = 0.1f;
// The attack waits interval / (hits taken + 1) x this.
constexpr float kIntervalFactor = 1.5f;

float Triple(ByteView r, size_t offset, size_t index) {
    return r.F32(offset + index * 4);
}

// trunc(|seconds| x 10) modulo count (count > 0); 0 when that is not finite.
size_t TenthsModulo(float seconds, size_t count) {
    // 2.37 seconds with a count of 3 gives 23 tenths and the result 2. The remainder is taken in
    // floating point, so a huge time is reduced before the cast to an integer.
    const double tenths = std::trunc(std::fabs(static_cast<double>(seconds)) * 10.0);
    return std::isfinite(tenths) ? static_cast<size_t>(std::fmod(tenths, static_cast<double>(count))) : 0;
}

// value moved toward goal by at most step, not past it.
float MoveToward(float value, float goal, float step) {
    // The limit on the step's end keeps the value from swinging around the goal; a step of 0
    // leaves it where it is.
    return value < goal ? std::min(value + step, goal) : std::max(value - step, goal);
}

} // namespace

CScyllaHead* CScyllaHead::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView r = construction.record;
    if (!r.Has(0, record::kSize)) {
        error = "boss record outside the image";
        return nullptr;
    }
    const int32_t hitCount = r.I32(record::kHitCountOffset);
    // The count is also the length of the signal list, so it must not be negative when it is cast
    // to an unsigned size below.
    if (hitCount < 0) {
        error = "boss hit count negative";
        return nullptr;
    }
    CCharacter* character = nullptr;
    if (!BindEmbeddedCharacter(r, r.U32(record::kCharacterOffset), *construction.arena, character, error)) {
        return nullptr;
    }
    std::span<uint32_t> references;
    // Just the low 16 bits serve as the offset into the record's bytes, while the test for a
    // missing list looks at the whole word.
    const uint16_t listOffset = static_cast<uint16_t>(r.U32(record::kSignalListOffset) & 0xFFFF);
    if (r.U32(record::kSignalListOffset) != 0) {
        if (!r.Has(listOffset, static_cast<size_t>(hitCount) * 4)) {
            error = "boss signal list outside the image";
            return nullptr;
        }
        // The references are copied to the arena because the head keeps a span on them and reads
        // them again in Wake.
        references = construction.arena->NewArray<uint32_t>(static_cast<size_t>(hitCount));
        for (size_t i = 0; i < references.size(); ++i) {
            references[i] = r.U32(listOffset + i * 4);
        }
    }
    return construction.arena->New<CScyllaHead>(r, construction.key, character, references);
}

CScyllaHead::CScyllaHead(ByteView r, uint32_t key, CCharacter* character,
                         std::span<const uint32_t> signalReferences)
    : CAbsActor(r), key_(key), hitCount_(r.I32(record::kHitCountOffset)), character_(character),
      trackReference_(r.U32(record::kTrackOffset)), projectileReference_(r.U32(record::kProjectileOffset)),
      targetReference_(r.U32(record::kTargetOffset)), aimMode_(r.I32(record::kAimModeOffset)),
      releasePhase_(r.F32(record::kReleasePhaseOffset)),
      projectileSpeed_(r.F32(record::kProjectileSpeedOffset)), aimHeight_(r.F32(record::kAimHeightOffset)),
      range_(r.F32(record::kRangeOffset)), trackDuration_(r.F32(record::kTrackDurationOffset)),
      signalReferences_(signalReferences), deathClientReference_(r.U32(record::kDeathClientOffset)),
      speedDivisors_{Triple(r, record::kSpeedDivisorsOffset, 0), Triple(r, record::kSpeedDivisorsOffset, 1),
                     Triple(r, record::kSpeedDivisorsOffset, 2)},
      closeRangeFlag_(r.I32(record::kCloseRangeFlagOffset)),
      shotIntervals_{Triple(r, record::kShotIntervalsOffset, 0), Triple(r, record::kShotIntervalsOffset, 1),
                     Triple(r, record::kShotIntervalsOffset, 2)},
      killedFlag_(r.I32(record::kKilledFlagOffset)), hurtEffectReference_(r.U32(record::kHurtEffectOffset)),
      animationRamp_(r.Sub(record::kAnimationRampOffset, kPhaseRampRecordSize)),
      trackRamp_(r.Sub(record::kTrackRampOffset, kPhaseRampRecordSize)) {
    for (size_t i = 0; i < sounds_.size(); ++i) {
        sounds_[i].reference = r.U32(record::kSoundSlotsOffset + i * record::kSoundSlotSize);
    }
    trackRamp_.SetMode(1);
    clientInfo_.ReadStoredWindow(r.From(record::kClientInfoOffset));
    // Without a track nothing else supplies a first rotation, and Aim multiplies its turn onto
    // whatever is here.
    transform_.rotation.SetIdentity();
    effectTransform_.rotation.SetIdentity();
}

CScyllaHead::~CScyllaHead() {
    // With the flag set, destroying the head also reports its key as killed, provided an actor
    // manager is found.
    if (killedFlag_ != 0) {
        if (auto* actors = GetInterfaceAs<IRVActorManager>(ActorManagerId, IRVActorManagerId)) {
            actors->Kill(key_);
        }
    }
}

void CScyllaHead::Link(const ResourceConstruction& construction) {
    ResolveOwner(construction.resolver);
    resolver_ = construction.resolver;
    // Has one entry for each signal reference, with matching indices; Wake fills in the targets.
    signalTargets_ = construction.arena->NewArray<IRVClient*>(signalReferences_.size());
    if (character_) {
        character_->Link(resolver_);
    }
    const size_t difficulty = CurrentDifficultyIndex();
    shotInterval_ = shotIntervals_[difficulty];
    speedDivisor_ = speedDivisors_[difficulty];
    clientInfo_.SetClient(this, kClientDefaultFlags, 0, key_);
    if (IsFree()) {
        if (auto* actors = GetInterfaceAs<IRVActorManager>(ActorManagerId, IRVActorManagerId)) {
            actors->Register(this, &clientInfo_);
        }
    }
    scopeManager_.Join(ScopeManagerId, IRVScopeManagerId, this, 0);
    if (woken_) {
        Reset();
    }
}

// Deactivation holds back updates, drawing and signals. Waking, resetting and the id query still
// work on a deactivated head.
uintptr_t CScyllaHead::Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) {
    switch (message) {
    case ActorWakeMessage:
        Wake();
        return 0;
    case ActorDeactivateMessage:
        deactivated_ = true;
        return 0;
    case ActorActivateMessage:
        deactivated_ = false;
        return 0;
    case ActorUpdateMessage:
        // Needs the wake as well, since Wake resolves the target and track and sets the duration
        // of the track ramp. Here p1 is the address of the frame time.
        if (!deactivated_ && woken_) {
            Update(*reinterpret_cast<const float*>(p1));
        }
        return 0;
    case ActorDrawMessage:
        if (!deactivated_ && character_) {
            character_->DrawParts();
        }
        return 0;
    // Here p1 is the address that receives the key, and the 1 tells the sender that the query was
    // answered.
    case ActorQueryIdMessage:
        *reinterpret_cast<uint32_t*>(p1) = key_;
        return 1;
    case RestoreStateMessage:
        if (woken_) {
            Reset();
            animationRamp_.SetPhase(0.0f);
        }
        return 0;
    case SceneActiveMessage:
        if (woken_) {
            Reset();
        }
        return 0;
    case SignalMessage:
        if (!deactivated_) {
            Signal(static_cast<uint32_t>(p1));
        }
        return 0;
    default:
        return 0;
    }
}

// Runs once: a second wake message returns at the test, so it neither restores the hits nor starts
// the head over. The references are resolved before the closing Reset, which already reads the
// track.
void CScyllaHead::Wake() {
    if (woken_) {
        return;
    }
    woken_ = true;
    projectile_ = ResolveAs<CCharacterVisual>(resolver_, projectileReference_, "boss projectile");
    projectileSystem_ = GetInterfaceAs<IRVProjectileSystem>(ProjectileSystemId, IRVProjectileSystemId);
    hitsRemaining_ = hitCount_;
    if (trackReference_ != 0) {
        track_ = ResolveAs<ITransformation>(resolver_, trackReference_, "boss track");
    }
    deathClient_ = ResolveAs<IRVClient>(resolver_, deathClientReference_, "boss death client");
    animationRamp_.SetPhase(0.0f);
    animationRamp_.SetMode(0);
    trackRamp_.SetDuration(trackDuration_);
    trackRamp_.SetPhase(0.0f);
    FollowTrack();
    if (targetReference_ != 0) {
        target_ = ResolveAs<IRVActor>(resolver_, targetReference_, "boss target");
    }
    for (size_t i = 0; i < signalTargets_.size(); ++i) {
        if (signalReferences_[i] != 0) {
            signalTargets_[i] = ResolveAs<IRVClient>(resolver_, signalReferences_[i], "boss signal target");
        }
    }
    state_ = Dormant;
    timeInState_ = 0.0f;
    for (SoundSlot& sound : sounds_) {
        if (sound.reference != 0) {
            sound.instance.Bind(ResolveAs<CSampleDescriptor>(resolver_, sound.reference, "boss sound"));
            sound.instance.SetPosition(&transform_.position.x);
        }
    }
    if (hurtEffectReference_ != 0) {
        hurtEffect_ = ResolveAs<IVisual>(resolver_, hurtEffectReference_, "boss hurt effect");
    }
    Reset();
}

// Takes the head back to the start of its track in the idle animation. The parts are posed here
// too, so they stand in the right place before the next Update.
void CScyllaHead::Reset() {
    PlayAnimation(kIdleAnimation);
    timeInState_ = 0.0f;
    shotReleased_ = false;
    animationRamp_.SetPhase(0.0f);
    if (character_) {
        trackRamp_.SetPhase(0.0f);
        FollowTrack();
        character_->SetPhase(animationRamp_.GetPhase());
        character_->PoseAtPlacement(transform_);
        SetState(Dormant);
    }
}

// Starts the state afresh even when it is already the current one, which Watching uses to restart
// its wait. The new animation begins at phase 0, and the cleared shotReleased_ lets the next
// attack fire.
void CScyllaHead::SetState(State state) {
    state_ = state;
    timeInState_ = 0.0f;
    shotReleased_ = false;
    animationRamp_.SetPhase(0.0f);
    switch (state) {
    case Dormant:
    case Watching:
        PlayAnimation(kIdleAnimation);
        break;
    case Attacking:
        PlayAnimation(kAttackAnimation);
        break;
    case Dying:
        PlayAnimation(kDyingAnimation);
        break;
    case Collapsing:
        PlaySound(kCollapseSound);
        PlayAnimation(kCollapseAnimation);
        // Update skips Aim at -1, so the collapsing head no longer turns after the target.
        aimMode_ = -1;
        break;
    case Dead:
        if (deathClient_) {
            deathClient_->Receive(this, TriggerMessage, 0, 0);
        }
        PlayAnimation(kDeadAnimation);
        break;
    case Hurt:
        if (sounds_[kHurtSound].reference != 0) {
            PlaySound(kHurtSound);
        }
        PlayAnimation(kHurtAnimation);
        // The effect is drawn once, on entry to the state, at the pose of one part raised along z.
        // Without a character or that part there is no place for it, and it is left out.
        if (const ObjectTransform* part = character_ ? character_->GetPartPose(kHurtEffectPart) : nullptr) {
            effectTransform_ = *part;
            effectTransform_.position.z += kHurtEffectRise;
            if (hurtEffect_) {
                hurtEffect_->Draw(effectTransform_, 0, 0.0f);
            }
        }
        break;
    }
}

void CScyllaHead::PlayAnimation(int32_t animation) {
    if (character_) {
        // The set must be chosen first, as the duration is read from the character afterwards. The
        // phase is left alone; callers reset it.
        character_->SetCurrentSet(animation);
        animationRamp_.SetDuration(character_->GetDuration());
    }
}

void CScyllaHead::PlaySound(size_t slot) {
    sounds_[slot].instance.Play();
}

// Value 1 is a hit, 2 gives a hit back and 3 rouses a dormant head. With a hit count of 3, the
// first two hits leave 2 and 1 and lead to Hurt; the third leaves 0, starts Dying and sends 1 to
// the whole signal list.
void CScyllaHead::Signal(uint32_t value) {
    switch (value) {
    case 1:
        if (IsDying()) {
            return;
        }
        --hitsRemaining_;
        if (hitsRemaining_ <= 0) {
            // Dying before the list hears it, so a hit the list sends back is ignored.
            SetState(Dying);
            for (size_t i = 0; i < signalTargets_.size(); ++i) {
                SignalEntry(i, 1);
            }
        } else {
            SetState(Hurt);
        }
        return;
    case 2:
        // There is no upper limit, so the hits left can exceed hitCount_; the wait in Watching
        // allows for that.
        ++hitsRemaining_;
        PlaySound(kAlertSound);
        return;
    case 3:
        if (state_ == Dormant) {
            PlaySound(kAlertSound);
            SetState(Watching);
        }
        return;
    default:
        return;
    }
}

void CScyllaHead::SignalEntry(size_t index, uint32_t value) {
    // Entries without a target are passed over, so the list may have gaps.
    if (IRVClient* client = signalTargets_[index]) {
        client->Receive(this, SignalMessage, value, 0);
    }
}

void CScyllaHead::Update(float dt) {
    timeInState_ += dt;
    // A frame longer than a second counts as no time for the ramps and the aim, which avoids a
    // jump after a long stall. The time in the state still takes it in full: 1.5 seconds add 1.5
    // there but move nothing.
    const float frame = dt > kMaximumFrame ? 0.0f : dt;
    animationRamp_.Advance(frame);
    // Stays 0 without a target, so the test for leaving the range in Watching does not fire for a
    // missing one.
    float horizontalDistance = 0.0f;
    if (target_) {
        const Vector3& t = target_->GetTransform()->position;
        const float dx = transform_.position.x - t.x;
        const float dy = transform_.position.y - t.y;
        horizontalDistance = std::sqrt(dx * dx + dy * dy);
    }
    StepState(frame, horizontalDistance);
    if (character_) {
        character_->SetPhase(animationRamp_.GetPhase());
    }
    // The order matters: StepState has advanced the track ramp, FollowTrack copies the transform
    // at the new phase, Aim turns that fresh copy, and the character is posed last with the
    // result.
    FollowTrack();
    if (aimMode_ != -1) {
        Aim(frame);
    }
    if (character_) {
        character_->PoseAtPlacement(transform_);
    }
}

void CScyllaHead::StepState(float frame, float horizontalDistance) {
    switch (state_) {
    case Dormant:
        if (target_) {
            Vector3 d;
            Vector3Subtract(d, transform_.position, target_->GetTransform()->position);
            // Waking up measures the full distance including height, whereas Watching below
            // compares the distance on the ground with the same range.
            if (std::sqrt(Vector3Dot(d, d)) < range_) {
                // Without a list there is no entry to tell.
                if (!signalTargets_.empty()) {
                    // The time spent dormant picks the entry: after 1.25 seconds, 12 tenths with 5
                    // entries select entry 2.
                    SignalEntry(TenthsModulo(timeInState_, signalTargets_.size()), 2);
                }
                PlaySound(kAlertSound);
                SetState(Watching);
            }
        }
        return;
    case Watching: {
        trackRamp_.Advance(speedFactor_ * frame);
        if (horizontalDistance > range_) {
            // Entering Watching again sets the time in the state to 0, so a target that leaves the
            // range and comes back faces the whole wait. The head does not go dormant again here.
            SetState(Watching);
            return;
        }
        // Heals above the hit count do not shorten the wait below the full interval.
        const int32_t taken = std::max(hitCount_ - hitsRemaining_, 0);
        const float wait = shotInterval_ / (static_cast<float>(taken + 1) * kIntervalFactor);
        if (wait < timeInState_ || IsCloseRange(horizontalDistance)) {
            SetState(Attacking);
        }
        return;
    }
    case Attacking:
        trackRamp_.Advance(speedFactor_ * frame);
        // The flag limits an attack to one shot, although the phase stays past the release point
        // for several frames. It is set even when Fire had to return without a projectile.
        if (animationRamp_.GetPhase() > releasePhase_ && !shotReleased_) {
            Fire(horizontalDistance);
            shotReleased_ = true;
            // Picks one of three neighbouring sound slots by the time in the attack: 0.85 seconds
            // give 8 tenths and so slot offset 2.
            PlaySound(kFirstShotSound + TenthsModulo(timeInState_, 3));
        }
        if (animationRamp_.HasOverflowed()) {
            SetState(Watching);
        }
        return;
    case Dying:
        // Uses the speed factor from the last Aim, so the dying head rushes on in the direction it
        // was moving, 15 times as fast. In Collapsing the track ramp stands still.
        trackRamp_.Advance(speedFactor_ * frame * kDyingTrackFactor);
        if (animationRamp_.HasOverflowed()) {
            SetState(Collapsing);
        }
        return;
    case Collapsing:
        if (animationRamp_.HasOverflowed()) {
            SetState(Dead);
        }
        return;
    // No step leads out of this state; Reset is what takes the head back to Dormant.
    case Dead:
        return;
    case Hurt:
        if (animationRamp_.HasOverflowed()) {
            SetState(Watching);
        }
        return;
    }
}

bool CScyllaHead::IsCloseRange(float horizontalDistance) const {
    return closeRangeFlag_ != 0 && horizontalDistance < kCloseRange;
}

void CScyllaHead::Fire(float horizontalDistance) {
    // StepState runs before the character is posed for this frame, so the shot starts from the
    // muzzle's place in the previous pose.
    const ObjectTransform* muzzle = character_ ? character_->GetPartPose(kMuzzlePart) : nullptr;
    if (!projectile_ || !projectileSystem_ || !muzzle || !target_) {
        return;
    }
    const Vector3 start = muzzle->position;
    Vector3 aimPoint = target_->GetTransform()->position;
    aimPoint.z += aimHeight_;
    const float speed = IsCloseRange(horizontalDistance) ? kCloseRangeSpeed : projectileSpeed_;
    projectileSystem_->Fire(&projectile_->GetCharacterObject(), &start, &aimPoint, speed, kShotArc, 1, 1,
                            nullptr, 1.0f);
}

// Sets the track speed and eases the yaw and pitch offsets toward the target. The frame time
// itself is the largest step, so the offsets change by at most one turn per second.
void CScyllaHead::Aim(float frame) {
    float pitchGoal = 0.0f;
    const Vector3 t = target_ ? target_->GetTransform()->position : Vector3{0.0f, 0.0f, 0.0f};
    Vector3 d;
    Vector3Subtract(d, t, transform_.position);
    // A target at the origin, or on the head itself, gives no direction.
    if (!(t.x == 0.0f && t.y == 0.0f && t.z == 0.0f) && Vector3Dot(d, d) > 0.0f) {
        Vector3 n;
        Vector3Normalize(n, d);
        Vector3 b;
        transform_.rotation.GetColumn(b, 1);
        // The head looks along its negative y axis, so the negated column is its forward
        // direction.
        Vector3Negate(b, b);
        const float heading = std::atan2(b.y, b.x) * kRadiansToTurns;
        // The dot product is how far the target lies ahead. At 1500 ahead with a divisor of 2000
        // the factor is 0.5; at 400 it is -0.05, which the back-up factor makes -1.5. StepState
        // uses the result in the next frame, and a divisor of 0 holds the head in place.
        speedFactor_ = speedDivisor_ != 0.0f ? (Vector3Dot(d, b) - kKeepAhead) / speedDivisor_ : 0.0f;
        if (speedFactor_ < 0.0f) {
            speedFactor_ *= kBackUpFactor;
        }
        float yawGoal = std::atan2(n.y, n.x) * kRadiansToTurns - heading;
        // Takes the shorter way round. With the head at 0.45 and the target at -0.45 the
        // difference is -0.9, which becomes 0.1. Both angles lie within half a turn of 0, so one
        // correction is enough.
        if (yawGoal < -0.5f) {
            yawGoal += 1.0f;
        } else if (yawGoal > 0.5f) {
            yawGoal -= 1.0f;
        }
        yawGoal = std::clamp(yawGoal, -kYawLimit, kYawLimit);
        pitchGoal = std::clamp(ASinTurns(n.z), -kPitchLimit, kPitchLimit);
        yawOffset_ = MoveToward(yawOffset_, yawGoal, frame);
    }
    // Stands outside the test, so without a direction the pitch returns to level while the yaw
    // offset stays as it was.
    pitchOffset_ = MoveToward(pitchOffset_, pitchGoal, frame);
    Matrix33 yaw;
    yaw.SetRotationYXZ(0.0f, 0.0f, yawOffset_);
    Matrix33 pitch;
    pitch.SetRotationYXZ(-pitchOffset_, 0.0f, 0.0f);
    Matrix33 turn;
    Matrix33Multiply(turn, yaw, pitch);
    // With a track, FollowTrack has just replaced the rotation, so the offsets are applied to a
    // fresh copy and do not add up over the frames.
    Matrix33Multiply(transform_.rotation, transform_.rotation, turn);
}

void CScyllaHead::FollowTrack() {
    if (track_) {
        // Replaces position and rotation together, dropping the turn that Aim added in the last
        // frame. Without a track the transform stays as it is.
        transform_ = *track_->Evaluate(trackRamp_.GetPhase());
    }
}
