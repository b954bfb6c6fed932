/*
 * Carries what the player's behaviours share: reading the stored record, switching on buttons and
 * stick, footstep sequences by ground kind, and movement on the ground. Fits checks a record
 * before the constructor copies its fields and references, and Link turns the references into
 * objects. Enter then stores the player and pad that the other methods work through, so it has to
 * come before them. MoveOnGround only changes the velocity; MoveByVelocity applies it to the
 * position.
 */
#include "game/world/player/MainBehaviourBase.h"

#include "core/resource/Resolve.h"
#include "game/world/collision/GroundSurface.h"
#include "game/world/event/EventSequence.h"
#include "game/world/message/GameMessages.h"
#include "game/world/player/MainActor.h"
#include "game/world/player/MainBehaviourRecord.h"
#include "graphics/character/Character.h"

#include <algorithm>
#include <cmath>

namespace record = main_behaviour_record;

namespace {

constexpr size_t kReferenceSize = 4;
// Ground that no physics pass has reached yet grips fully.
constexpr float kDefaultGrip = 1.0f;

} // namespace

// Reference 0 gives null, which SwitchTo takes as "no such transition".
IMainBehaviour* ResolveBehaviour(IRVScopeProxy* resolver, uint32_t reference, const char* what) {
    return reference != 0 ? ResolveAs<IMainBehaviour>(resolver, reference, what) : nullptr;
}

// Checks the fixed part, whose size the derived class passes in, and then the footstep table,
// whose offset counts from the record start. Offset 0 means no table; a table of 3 entries needs
// 12 bytes. The constructor reads the same fields without checking them again.
bool CMainBehaviourBase::Fits(ByteView r, size_t size, std::string& error) {
    if (!r.Has(0, size)) {
        error = "player behaviour record outside the image";
        return false;
    }
    const size_t table = r.U16(record::kFootstepTableOffset);
    if (table != 0 && !r.Has(table, r.U16(record::kFootstepCountOffset) * kReferenceSize)) {
        error = "player behaviour footstep table outside the image";
        return false;
    }
    return true;
}

CMainBehaviourBase::CMainBehaviourBase(ByteView r)
    : stepHeight_(r.F32(record::kStepHeightOffset)), headHeight_(r.F32(record::kHeadHeightOffset)),
      clip_(r.I16(record::kClipOffset)), restart_(r.I32(record::kRestartOffset)),
      loop_(r.I32(record::kLoopOffset)), velocityScale_(r.F32(record::kVelocityScaleOffset)),
      guard_(r.I32(record::kGuardOffset)), crossReference_(r.U32(record::kCrossOffset)),
      circleReference_(r.U32(record::kCircleOffset)), triangleReference_(r.U32(record::kTriangleOffset)),
      squareReference_(r.U32(record::kSquareOffset)), stickReference_(r.U32(record::kStickOffset)),
      circleEventReference_(r.U32(record::kCircleEventOffset)) {
    if (const size_t table = r.U16(record::kFootstepTableOffset); table != 0) {
        const size_t count = r.U16(record::kFootstepCountOffset);
        for (size_t i = 0; i < count; ++i) {
            footstepReferences_.push_back(r.U32(table + i * kReferenceSize));
        }
        // A table of no entries is still a table: its sequence is none.
        footstepReferences_.resize(std::max<size_t>(count, 1), 0);
    }
}

void CMainBehaviourBase::Link(const ResourceConstruction& construction) {
    IRVScopeProxy* resolver = construction.resolver;
    // A zero reference still adds a null entry, so footsteps_ and footstepReferences_ share their
    // indices, which UseFootstep relies on.
    for (uint32_t reference : footstepReferences_) {
        footsteps_.push_back(
            reference != 0 ? ResolveAs<CEventSequence>(resolver, reference, "player footstep") : nullptr);
    }
    cross_ = ResolveBehaviour(resolver, crossReference_, "player behaviour on cross");
    circle_ = ResolveBehaviour(resolver, circleReference_, "player behaviour on circle");
    triangle_ = ResolveBehaviour(resolver, triangleReference_, "player behaviour on triangle");
    square_ = ResolveBehaviour(resolver, squareReference_, "player behaviour on square");
    stick_ = ResolveBehaviour(resolver, stickReference_, "player behaviour on the stick");
    if (circleEventReference_ != 0) {
        circleEvent_ = ResolveAs<IRVClient>(resolver, circleEventReference_, "player event on circle");
    }
}

int32_t CMainBehaviourBase::QueryInterface(uint32_t, void** out) {
    return AnswerInterface(out, nullptr);
}

uintptr_t CMainBehaviourBase::Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) {
    return 0;
}

void CMainBehaviourBase::Enter(CMainActor* player) {
    // Set first, because GroundSoundKind and UseFootstep below go through player_.
    player_ = player;
    pad_ = player->GetPadInput();
    BodyState& body = player->GetBodyState();
    body.stepHeight = stepHeight_;
    body.headHeight = headHeight_;
    player->PlayAnimation(clip_, restart_, -1.0f, nullptr);
    soundKind_ = GroundSoundKind();
    UseFootstep(soundKind_);
    player->GetAnimationRamp().SetMode(loop_ != 0 ? 0 : 1);
    player->SetGuard(guard_);
}

void CMainBehaviourBase::Leave() {
    player_->SetEventSequence(nullptr);
}

// Handles at most one transition a frame, in the order cross, circle, triangle, square, stick.
// Cross and triangle fall through to the later checks when they have no behaviour to switch to;
// circle and square end the handling even then.
void CMainBehaviourBase::HandleInput() {
    if (pad_->JustPressed4000() && SwitchTo(cross_)) {
        return;
    }
    if (pad_->JustPressed2000()) {
        if (circleEvent_) {
            // Fired before the switch, while this behaviour has not yet been left, and also when
            // circle has no behaviour of its own.
            circleEvent_->Receive(this, EventFireMessage, 0, 0);
        }
        SwitchTo(circle_);
        return;
    }
    if (pad_->JustPressed1000() && SwitchTo(triangle_)) {
        return;
    }
    if (pad_->JustPressed8000()) {
        SwitchTo(square_);
        return;
    }
    if (!pad_->IsStickIdle()) {
        SwitchTo(stick_);
    }
}

void CMainBehaviourBase::Update(float, int32_t) {
    const uint32_t kind = GroundSoundKind();
    // The sequence is set again only when the ground kind changes, not every frame.
    if (!footsteps_.empty() && kind != soundKind_) {
        soundKind_ = kind;
        UseFootstep(kind);
    }
}

// True means this behaviour has already been left, so the caller must stop handling input.
bool CMainBehaviourBase::SwitchTo(IMainBehaviour* next) {
    if (!next) {
        return false;
    }
    player_->SetBehaviour(next);
    return true;
}

uint32_t CMainBehaviourBase::GroundSoundKind() const {
    const GroundSurface* surface = player_->GetBodyState().surface;
    return surface ? surface->kind : 0;
}

void CMainBehaviourBase::UseFootstep(uint32_t kind) {
    if (footsteps_.empty()) {
        return;
    }
    // A kind beyond the table or with a zero reference falls back to entry 0. With entries A, 0,
    // C, kind 2 plays C, while kinds 1 and 5 play A. Entry 0 may itself be null, which sets no
    // sequence.
    const bool own = kind < footstepReferences_.size() && footstepReferences_[kind] != 0;
    player_->SetEventSequence(footsteps_[own ? kind : 0]);
}

float CMainBehaviourBase::StickMagnitude() const {
    return pad_->GetMagnitude();
}

bool CMainBehaviourBase::IsStanding() const {
    // Exact comparison: a player even slightly above or below groundZ does not count as standing.
    return player_->GetPosition().z == player_->GetBodyState().groundZ;
}

// The target is set before the step, so the heading already turns towards this frame's stick
// direction.
void CMainBehaviourBase::FollowStick(int32_t ticks) {
    Vector2 direction;
    pad_->GetDirection(direction);
    const float target[2] = {direction.x, direction.y};
    CHeadingController& heading = player_->GetHeading();
    heading.SetTargetDirection(target);
    heading.Step(ticks);
}

// Turns the heading, moves the current speed towards what the stick asks for, then blends that
// speed along the heading into the velocity. A grip of 1 replaces the old horizontal velocity; a
// lower one keeps part of it, so the player slides.
void CMainBehaviourBase::MoveOnGround(float acceleration, float deceleration, float grip, int32_t ticks) {
    FollowStick(ticks);
    const float wanted = StickMagnitude() * player_->GetMaxGroundSpeed();
    const GroundSurface* surface = player_->GetBodyState().surface;
    const float surfaceGrip = surface ? surface->grip : kDefaultGrip;
    float factor = 1.0f;
    if (surfaceGrip >= 1.0f) {
        // Ground with a grip above 1 slows the player: a grip of 2 halves the pull. Below 1 it
        // caps the grip instead: 0.25 keeps three quarters of the old velocity before scaling.
        factor = 1.0f / surfaceGrip;
    } else {
        grip = std::min(grip, surfaceGrip);
    }
    const float t = static_cast<float>(ticks);
    float speed = player_->GetCurrentSpeed();
    // Within one step of the wanted speed it is taken exactly, which avoids hovering around it.
    // From speed 2 towards 8 with acceleration 1.5 and 2 ticks, the first call gives 5 and the
    // second lands on 8.
    if (std::fabs(wanted - speed) <= t * acceleration) {
        speed = wanted;
    } else if (wanted < speed) {
        speed = std::max(0.0f, speed - t * deceleration);
    } else {
        speed = std::min(wanted, speed + t * acceleration);
    }
    player_->SetCurrentSpeed(speed);
    Vector3 forward;
    // The player faces along its negative y axis, so that axis is rotated by the heading.
    const Vector3 back{0.0f, -1.0f, 0.0f};
    Matrix33MulVector(forward, *player_->GetHeading().GetRotation(), back);
    Vector3& velocity = player_->GetVelocity();
    const float pull = grip * factor * speed;
    // velocityScale_ also multiplies the part carried over, so it acts again on each call. The z
    // component is left alone.
    velocity.x = ((1.0f - grip) * velocity.x + pull * forward.x) * velocityScale_;
    velocity.y = ((1.0f - grip) * velocity.y + pull * forward.y) * velocityScale_;
}

// Velocity is in units per tick here, and z is moved along with x and y.
void CMainBehaviourBase::MoveByVelocity(int32_t ticks) {
    Vector3 step;
    Vector3MulScalar(step, player_->GetVelocity(), static_cast<float>(ticks));
    Vector3AddInPlace(player_->GetPosition(), step);
}
