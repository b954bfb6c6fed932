/*
 * Runs a racing sled from messages: its record is checked, linking finds the track and game
 * services, waking places the lead and the trailer, and then updates move the sled while draws
 * pose it. Motion starts only after a trigger message clears the hold set at wake. Accelerating
 * and braking leave a throttle and a drag for the next update, which resets them, so the driver
 * has to repeat the calls. The update also leaves speed, ground contact and cycle phases, from
 * which the draw picks animation sets, spray and sounds. Angles are in turns, and yaw 0 faces
 * negative y.
 */
#include "game/world/race/AbstractSled.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "devices/sound/SampleDescriptor.h"
#include "devices/sound/SoundSequenceRecord.h"
#include "foundation/util/Trace.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/collision/LogicCollisionSystem.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/physics/PhysicCollisionSystem.h"
#include "game/world/race/RacePanel.h"
#include "game/world/race/SledMath.h"
#include "game/world/state/DifficultyTuning.h"
#include "game/world/state/GameStateHandlerInterface.h"
#include "graphics/PhaseRampRecord.h"
#include "graphics/character/Character.h"
#include "graphics/character/EmbeddedCharacter.h"
#include "graphics/effects/Emitter.h"
#include "graphics/transform/Transformation.h"

#include <algorithm>
#include <cmath>

namespace record = sled_record;

namespace {

// A longer frame counts as no time at all, so a stall does not throw the sled forward.
constexpr float kMaxFrameSeconds = 1.0f;
constexpr float kBoostThrottle = 6000.0f;
// On level smooth ground thrust and drag balance at throttle / drag: 4000 / 0.4 gives a top speed
// of 10000, and the boost's 6000 gives 15000.
constexpr float kThrottle = 4000.0f;
// Braking raises the drag from 0.4 to 2.0.
constexpr float kBrakeDragFactor = 5.0f;
constexpr float kRoughSurfaceFactor = 2.5f;
constexpr float kOffTrackPull = 15000.0f;
constexpr float kGroundMargin = 80.0f;
// In turns, so the lead leans at most 14.4 degrees however steep the ground is.
constexpr float kMaxTilt = 0.04f;
constexpr float kFlatTolerance = 0.001f;
// In turns: the nose may point up to 36 degrees away from the direction of travel and still count
// as aligned.
constexpr float kAlignedError = 0.1f;
constexpr float kAirCycleRate = 1000.0f;
constexpr float kDriverCycleRate = 0.0003f;
constexpr float kRunFrequencyFactor = 4.0f;
// Brings the volume to about 1 at speed 3000, where PlayRunSound switches to a fixed 1, so there
// is no audible step.
constexpr float kRunVolumeFactor = 0.00033333f;
constexpr float kSteerSpeedFactor = 3.0f;
constexpr float kSteerBase = 23000.0f;
constexpr float kBandSettleSeconds = 0.5f;
// Indexed by speed band from Slow to Top; there is no entry for Braking.
constexpr float kEmitterRates[4] = {0.0f, 5.0f, 6.0f, 7.0f};
constexpr int32_t kSideGripColumn = 7;
constexpr uint32_t kSledCollideBits = 8;
constexpr int32_t kTrackEntryId = 1;
constexpr int32_t kOffTrackEntryId = 4;
constexpr int32_t kDriverStartSet = 0;
constexpr int32_t kDriverRunSet = 1;
constexpr int32_t kDriverBrakeSet = 2;
constexpr int32_t kDriverSteerRightSet = 3;
constexpr int32_t kDriverSteerLeftSet = 4;
constexpr int32_t kLeadTrailerPart = 2;
constexpr int32_t kLeadEmitterPart = 7;
using sled_math::kTwoPi;
using sled_math::Length;
using sled_math::Unit;

// The angle is in turns, so 0.25 is a quarter circle.
Matrix33 RotationZ(float turns) {
    Matrix33 m;
    m.SetAxisAngle(0.0f, 0.0f, 1.0f, turns);
    return m;
}

bool AllNonZero(const Vector3& v) {
    return v.x != 0.0f && v.y != 0.0f && v.z != 0.0f;
}

CPhaseRamp StoredRamp(ByteView r, size_t offset) {
    return CPhaseRamp(r.Sub(offset, kPhaseRampRecordSize));
}

} // namespace

bool CAbstractSled::CheckRecord(const ResourceConstruction& construction, size_t size, bool computerDriven,
                                Characters& characters, std::string& error) {
    const ByteView r = construction.record;
    // Has to come first: the reads below and those in the constructor rely on the whole record
    // being present.
    if (!r.Has(0, size)) {
        error = "sled record outside the image";
        return false;
    }
    if (r.U32(record::kStartTransformationOffset) == 0 || r.U32(record::kTrackOffset) == 0 ||
        r.U32(record::kRacePanelOffset) == 0) {
        error = "sled without its start pose, track or race panel";
        return false;
    }
    const int32_t racer = r.I32(record::kRacerIndexOffset);
    // Index 0 is left to a sled that is not computer driven.
    if (racer < (computerDriven ? 1 : 0) || racer > 3) {
        error = "sled racer index out of range";
        return false;
    }
    for (size_t i = 0; i < record::kCharacterCount; ++i) {
        // The five offsets are consecutive 4-byte fields in the order of CharacterIndex, and the
        // later code indexes the array by that enum without null checks.
        const int32_t offset = r.I32(record::kLeadCharacterOffset + 4 * i);
        characters[i] = BindEmbeddedCharacter(r, offset, *construction.arena, error);
        if (!characters[i]) {
            error = "sled character: " + error;
            return false;
        }
    }
    return true;
}

// Expects a record that passed CheckRecord. The four band sequences lie 20 bytes apart, in the
// order of the speed bands.
CAbstractSled::CAbstractSled(ByteView r, uint32_t key, bool computerDriven, const Characters& characters)
    : CAbsActor(r), boostTime_(r.F32(record::kBoostTimeOffset)), key_(key), computerDriven_(computerDriven),
      characters_(characters), startReference_(r.U32(record::kStartTransformationOffset)),
      ropeLength_(r.F32(record::kRopeLengthOffset)), storedHitPoints_{r.I32(record::kHitPointsOffset),
                                                                      r.I32(record::kHitPointsOffset + 4),
                                                                      r.I32(record::kHitPointsOffset + 8)},
      leadCycle_(StoredRamp(r, record::kLeadCycleOffset)),
      trailerCycle_(StoredRamp(r, record::kTrailerCycleOffset)),
      driverCycle_(StoredRamp(r, record::kDriverCycleOffset)),
      towDistance_(r.F32(record::kTowDistanceOffset)), gravity_(r.F32(record::kGravityOffset)),
      trackReference_(r.U32(record::kTrackOffset)), racerIndex_(r.I32(record::kRacerIndexOffset)),
      panelReference_(r.U32(record::kRacePanelOffset)),
      bandSounds_{CSoundSequence(r.Sub(record::kBandSoundsOffset, kSoundSequenceRecordSize)),
                  CSoundSequence(r.Sub(record::kBandSoundsOffset + 20, kSoundSequenceRecordSize)),
                  CSoundSequence(r.Sub(record::kBandSoundsOffset + 40, kSoundSequenceRecordSize)),
                  CSoundSequence(r.Sub(record::kBandSoundsOffset + 60, kSoundSequenceRecordSize))} {
    // Only the references are kept here; the samples are resolved at wake, when the loader is
    // known.
    for (size_t i = 0; i < record::kSoundCount; ++i) {
        sounds_[i].reference = r.U32(record::kRunSoundASampleOffset + record::kSoundStride * i);
    }
    // Move multiplies by the tilt even if the sled has not touched ground yet, so these need to be
    // proper rotations from the start.
    pose_.rotation.SetIdentity();
    tilt_.SetIdentity();
    trailerRoll_.SetIdentity();
    collisionInfo_.owner = this;
}

CAbstractSled::~CAbstractSled() {
    // The sounds are bound at wake, so a sled that never woke has none to stop.
    if (woken_) {
        for (CSoundSequence& cycle : bandSounds_) {
            cycle.StopAll();
        }
        for (Sound& sound : sounds_) {
            sound.instance.Stop();
        }
    }
}

void CAbstractSled::LinkSled(const ResourceConstruction& construction) {
    ResolveOwner(construction.resolver);
    loader_ = construction.resolver;
    auto* track = ResolveAs<ITransformation>(loader_, trackReference_, "sled track");
    track_ = track ? track->GetPath() : nullptr;
    // Returning before usable_ is set keeps the sled from being registered or woken, which is why
    // the motion code can use track_ without a null check.
    if (!track_) {
        TraceFormat("sled 0x%08X: no track path; the sled stands still\n", key_);
        return;
    }
    tracker_.Init(track_, track->Evaluate(0.0f)->position);
    // Any of these three may be null; the code that uses them tests for it and goes on with
    // reduced behaviour.
    state_ = GetInterfaceAs<IRVGameStateHandler>(GameStateHandlerId, IRVGameStateHandlerId);
    physics_ = GetInterfaceAs<IRVPhysicCollisionSystem>(PhysicCollisionSystemId, IRVPhysicCollisionSystemId);
    contacts_ = GetInterfaceAs<IRVLogicCollisionSystem>(LogicCollisionSystemId, IRVLogicCollisionSystemId);
    usable_ = true;
}

void CAbstractSled::Schedule() {
    clientInfo_.SetWholeTrack(this, kClientDefaultFlags, 0, key_);
    if (!usable_ || !IsFree()) {
        return;
    }
    if (auto* actors = GetInterfaceAs<IRVActorManager>(ActorManagerId, IRVActorManagerId)) {
        actors->Register(this, &clientInfo_);
    }
}

float CAbstractSled::Tuning(int32_t column) const {
    if (state_) {
        return GetDifficultyParameter(*state_, column);
    }
    // Without a game state the first difficulty row applies, and a column outside the table reads
    // as 0.
    return column >= 0 && static_cast<size_t>(column) < kDifficultyTuningColumns
               ? DifficultyTuningTable[0][column]
               : 0.0f;
}

uintptr_t CAbstractSled::Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) {
    switch (message) {
    case ActorWakeMessage:
        Wake();
        return 0;
    case ActorActivateMessage:
        Activate(true);
        return 0;
    case ActorDeactivateMessage:
        Activate(false);
        return 0;
    case ActorUpdateMessage:
        Move(Seconds(p1));
        return 0;
    case ActorDrawMessage:
        Draw();
        return 0;
    // The key is written through p1, and the answer 1 tells the sender that it was filled in.
    case ActorQueryIdMessage:
        *reinterpret_cast<uint32_t*>(p1) = key_;
        return 1;
    // The start signal: until it arrives the sled can be drawn, but it does not move, steer or
    // take damage.
    case TriggerMessage:
        held_ = false;
        return 0;
    case DamageMessage:
        // Damage is dropped before the start and while the sled is inactive.
        if (!inactive_ && !held_ && p1 != 0) {
            hitPointsLeft_ -= reinterpret_cast<const DamageRecord*>(p1)->amount;
        }
        return 0;
    default:
        return 0;
    }
}

void CAbstractSled::Wake() {
    // Runs once; a second wake would put a racing sled back at its start and hold it there.
    if (!usable_ || woken_) {
        return;
    }
    woken_ = true;
    if (auto* panel = ResolveAs<IRacePanel>(loader_, panelReference_, "sled race panel")) {
        panel_ = panel;
    }
    // Clamped because the record stores exactly three hit point values, one per difficulty.
    const int32_t difficulty = state_ ? std::clamp(state_->GetDifficulty(), 0, 2) : 0;
    hitPointsLeft_ = storedHitPoints_[difficulty];
    CCharacter& lead = *characters_[kLead];
    lead.Link(loader_);
    lead.AddPartBitsLow(GetPartBits());
    lead.AddPartBitsHigh(kSledCollideBits);
    for (size_t i = kTrailer; i < record::kCharacterCount; ++i) {
        characters_[i]->Link(loader_);
    }
    if (auto* start = ResolveAs<ITransformation>(loader_, startReference_, "sled start pose")) {
        pose_ = *start->Evaluate(0.0f);
    }
    descriptor_.BindCharacter(&lead, &pose_.position);
    collisionInfo_.descriptor = &descriptor_;
    collisionInfo_.owner = this;
    smoothedNormal_ = Vector3{0.0f, 0.0f, 1.0f};
    leadCycle_.SetPhase(0.0f);
    trailerCycle_.SetPhase(0.0f);
    // Yaw is kept as a separate number from here on, and Move rebuilds the rotation from it, so it
    // has to begin in agreement with the start pose.
    yaw_ = Matrix33AngleZ(pose_.rotation);
    throttle_ = 0.0f;
    // A quarter turn past the yaw points straight backwards: for yaw 0 the heading is (0, -1) and
    // this gives (0, 1).
    const float back = kTwoPi * (yaw_ + 0.25f);
    // The rope starts at the tow point, which lies the tow distance ahead of the lead. With a rope
    // of 300 and a tow distance of 50 the trailer begins 250 behind, so the rope is taut at the
    // first step.
    const float behind = ropeLength_ - towDistance_;
    trailerPose_ = pose_;
    trailerPose_.position.x += behind * std::cos(back);
    trailerPose_.position.y += behind * std::sin(back);
    leadGroundPose_ = pose_;
    // The ground under the start, so that a computer sled held at the start is drawn there.
    const float start[2] = {pose_.position.x, pose_.position.y};
    groundFound_ = physics_ && physics_->QueryGround(leadGround_, start) != 0;
    trailerGroundPose_ = trailerPose_;
    trailerRoll_.SetIdentity();
    leadCycle_.SetDuration(CycleLength(lead));
    trailerCycle_.SetDuration(CycleLength(*characters_[kTrailer]));
    CCharacter& driver = *characters_[kDriver];
    driver.SetCurrentSet(kDriverStartSet);
    driverCycle_.Init(driver.GetDuration(), 0.0f);
    held_ = true;
    for (CSoundSequence& cycle : bandSounds_) {
        cycle.Link(Record(), loader_, &pose_.position.x);
        cycle.Seek(0.0f);
    }
    for (Sound& sound : sounds_) {
        if (sound.reference != 0) {
            sound.instance.Bind(ResolveAs<CSampleDescriptor>(loader_, sound.reference, "sled sound sample"));
        }
        sound.instance.SetPosition(&pose_.position.x);
    }
    drag_ = defaultDrag_ = 0.4f;
}

void CAbstractSled::Activate(bool active) {
    // The collision descriptor is bound at wake, so activating earlier only sets the flag and adds
    // nothing to the contact system.
    if (contacts_ && woken_) {
        if (active) {
            contacts_->Add(&collisionInfo_);
        } else {
            contacts_->Remove(&collisionInfo_);
        }
    }
    inactive_ = !active;
}

void CAbstractSled::Accelerate() {
    if (!held_ && woken_) {
        // Overwrites rather than adds, so repeated calls within a frame do no more than one.
        // Scaling the throttle has to follow this call.
        throttle_ = boostTime_ > 0.0f ? kBoostThrottle : kThrottle;
    }
}

void CAbstractSled::Brake() {
    if (!held_ && woken_) {
        drag_ = defaultDrag_ * kBrakeDragFactor;
        braking_ = true;
    }
}

void CAbstractSled::Steer(int32_t input) {
    if (held_ || !woken_) {
        return;
    }
    const float in = static_cast<float>(input);
    // The turn rate grows with the square of the input and falls with speed: an input of 100 gives
    // 10000 / 23000, about 0.43 turns per second, at rest and 10000 / 35000, about 0.29, at speed
    // 4000.
    const float k = in * in / (speed_ * kSteerSpeedFactor + kSteerBase);
    CCharacter& driver = *characters_[kDriver];
    const int32_t set = input > 0 ? kDriverSteerRightSet : kDriverSteerLeftSet;
    // Restarting only on a change lets the steering animation play on while the same direction is
    // held.
    if (driver.GetCurrentSet() != set) {
        driver.SetCurrentSet(set);
        driverCycle_.Init(driver.GetDuration(), 0.0f);
    }
    // Uses the frame time of the last motion step, so steering before the first step changes
    // nothing. The square drops the sign of the input, which is why the direction is chosen here.
    yaw_ += input > 0 ? -k * frameSeconds_ : k * frameSeconds_;
    float travel = 0.0f;
    float error = 0.0f;
    // A sled that was aligned at the last step may not be steered into a skid: its yaw stops 0.1
    // turns from the travel direction. One that is already sliding turns without this limit.
    if (aligned_ && HeadingError(travel, error)) {
        if (error < -kAlignedError) {
            yaw_ = travel - kAlignedError;
        } else if (error > kAlignedError) {
            yaw_ = travel + kAlignedError;
        }
    }
    // The limit above can leave the yaw past a full turn, because travel may have been raised by
    // 1: yaw 0.40 with travel 0.25 becomes 1.35, and this brings it back to 0.35.
    if (yaw_ < 0.0f) {
        yaw_ += 1.0f;
    } else if (yaw_ > 1.0f) {
        yaw_ -= 1.0f;
    }
}

bool CAbstractSled::HeadingError(float& travel, float& error) const {
    if (!AllNonZero(velocity_)) {
        return false;
    }
    // The quarter turn converts the mathematical angle to the yaw convention: moving along
    // negative y is -0.25 + 0.25 = 0.
    travel = std::atan2(velocity_.y, velocity_.x) / kTwoPi + 0.25f;
    // Puts travel at or above the yaw, so the difference lies in (-1, 0] and one correction is
    // enough. Yaw 0.30 and travel 0.25 give 0.30 - 1.25 = -0.95, then 0.05.
    if (travel < yaw_) {
        travel += 1.0f;
    }
    error = yaw_ - travel;
    if (error <= -0.5f) {
        error += 1.0f;
    }
    return true;
}

Vector3 CAbstractSled::TrackPoint(float parameter) const {
    Vector3 point;
    return track_->GetPoint(parameter, point);
}

void CAbstractSled::Move(float frameSeconds) {
    if (inactive_ || !woken_ || held_) {
        return;
    }
    const float dt = frameSeconds > kMaxFrameSeconds ? 0.0f : frameSeconds;
    frameSeconds_ = dt;
    trailerCycle_.Advance(dt);

    Vector3 heading;
    Matrix33MulVector(heading, pose_.rotation, Vector3{0.0f, -1.0f, 0.0f});
    const float s = Vector3Dot(velocity_, heading);
    // Forward is kept horizontal, so the side part below holds the sideways slide and the whole
    // vertical speed.
    const Vector3 forward{s * heading.x, s * heading.y, 0.0f};
    Vector3 side;
    Vector3Subtract(side, velocity_, forward);
    const int32_t surface = leadGround_.hit.entryId;
    // Surfaces 2 to 4 multiply both the drag and the side grip.
    const float f = surface >= 2 && surface <= 4 ? kRoughSurfaceFactor : 1.0f;

    Vector3 acceleration{};
    // This is the contact found by the previous step. In the air the sled has no thrust or drag,
    // only gravity and the side grip.
    if (onGround_) {
        Vector3 thrust;
        Vector3AddInPlace(acceleration, Vector3MulScalar(thrust, heading, throttle_));
        Vector3 resistance;
        Vector3AddInPlace(acceleration, Vector3MulScalar(resistance, forward, -(drag_ * f)));
    } else {
        acceleration.z -= gravity_;
    }
    Vector3 grip{};
    // During the boost the grip cancels the whole side part in one step, since -side / dt times dt
    // is -side, so the sled runs as if on rails. A zero frame would divide by zero.
    if (boostTime_ > 0.0f) {
        if (dt != 0.0f) {
            Vector3MulScalar(grip, side, -1.0f / dt);
        }
    } else {
        Vector3MulScalar(grip, side, -(Tuning(kSideGripColumn) * f));
    }
    Vector3AddInPlace(acceleration, grip);
    Vector3 step;
    Vector3AddInPlace(velocity_, Vector3MulScalar(step, acceleration, dt));
    Vector3 next;
    // Uses the velocity just updated, not the one from the start of the step.
    Vector3Add(next, pose_.position, Vector3MulScalar(step, velocity_, dt));

    const float p = tracker_.Update(next);
    // A jump across the ends of the track is a crossing of the line: 0.98 to 0.02 takes the
    // progress from 0.98 to 1.02, and driving back undoes it. The last parameter starts at 0, so a
    // sled starting just behind the line at 0.97 goes to lap -1 and progress -0.03.
    if (p < 0.1f && lastTrackParameter_ > 0.9f) {
        ++laps_;
    } else if (p > 0.9f && lastTrackParameter_ < 0.1f) {
        --laps_;
    }
    lastTrackParameter_ = p;
    if (panel_) {
        panel_->SetRacerProgress(racerIndex_, GetRaceProgress());
    }

    const float xy[2] = {next.x, next.y};
    groundFound_ = physics_ && physics_->QueryGround(leadGround_, xy) != 0;
    const Vector3 trackPoint = TrackPoint(p);
    // Without ground the track's own height stands in. A computer sled is treated as being on the
    // track, the other as off it, so that the pull below brings it back.
    if (!groundFound_) {
        leadGround_.hit.position = Vector3{next.x, next.y, trackPoint.z};
        leadGround_.hit.normal = Vector3{0.0f, 0.0f, -1.0f};
        leadGround_.hit.entryId = computerDriven_ ? kTrackEntryId : kOffTrackEntryId;
    }
    leadGroundPose_.position = leadGround_.hit.position;
    // Pulls towards the nearest tracked point, adding 300 to the velocity in a frame of 0.02
    // seconds. The position for this step is already computed, so the pull shows from the next
    // one.
    if (leadGround_.hit.entryId == 3 || leadGround_.hit.entryId == 4) {
        Vector3 pull;
        Vector3Subtract(pull, trackPoint, next);
        if (Unit(pull, pull)) {
            Vector3AddInPlace(velocity_, Vector3MulScalar(step, pull, kOffTrackPull * dt));
        }
    }
    const float groundZ = leadGround_.hit.position.z;
    const float oldZ = pose_.position.z;
    if (next.z <= groundZ) {
        next.z = groundZ;
        // A sled already on the ground takes on the climb rate of the slope: from 100 up to 110 in
        // 0.05 seconds gives 200. One that drops onto the ground keeps its falling speed here, and
        // the side grip wears it down.
        if (oldZ <= groundZ && dt != 0.0f) {
            velocity_.z = (groundZ - oldZ) / dt;
        }
    }
    speed_ = Length(velocity_);
    float travel = 0.0f;
    float error = 0.0f;
    // When no heading can be computed, the former aligned state stays.
    if (HeadingError(travel, error)) {
        aligned_ = error >= -kAlignedError && error <= kAlignedError;
    }
    // Compares the height before this step with the ground under the new position; the margin
    // keeps small bumps from cutting thrust and run sounds.
    onGround_ = oldZ < groundZ + kGroundMargin;

    const Matrix33 yawRotation = RotationZ(yaw_);
    if (computerDriven_ && !groundFound_) {
        pose_.rotation = yawRotation;
    } else {
        if (onGround_) {
            Vector3 normal = leadGround_.hit.normal;
            if (normal.x == 0.0f && normal.y == 0.0f && normal.z == 0.0f) {
                normal = Vector3{0.0f, 0.0f, 1.0f};
            }
            Vector3 smoothed;
            // Three parts old normal to one part new, so the lead leans over gradually when the
            // ground changes from one triangle to the next.
            Vector3Add(smoothed, normal, Vector3MulScalar(step, smoothedNormal_, 3.0f));
            Vector3MulScalar(smoothedNormal_, smoothed, 0.25f);
            const Vector3& n = smoothedNormal_;
            Vector3 axis{1.0f, 0.0f, 0.0f};
            if (std::fabs(n.x) > kFlatTolerance || std::fabs(n.y) > kFlatTolerance) {
                // The horizontal axis at right angles to the slope; turning about it leans the
                // sled the way the ground falls.
                Unit(axis, Vector3{-n.y, n.x, 0.0f});
            }
            // The averaged normal is shorter than 1 when its inputs differ, so the sine is taken
            // relative to its length. A horizontal share of 0.01 gives a sine of 0.1 and about
            // 0.016 turns, below the limit.
            const float lengthSquared = Vector3LengthSquared(n);
            const float horizontal = lengthSquared > 0.0f ? (n.x * n.x + n.y * n.y) / lengthSquared : 0.0f;
            const float angle = std::min(ASinTurns(std::sqrt(horizontal)), kMaxTilt);
            tilt_.SetAxisAngleFromVector(axis, angle);
        }
        // In the air the tilt is left as it was at the last contact.
        Matrix33Multiply(pose_.rotation, tilt_, yawRotation);
    }
    // Reset after use: without a new call before the next update the sled coasts.
    throttle_ = 0.0f;
    drag_ = defaultDrag_;

    CCharacter& lead = *characters_[kLead];
    Vector3 moved;
    // Has to be taken before the pose receives the new position below.
    Vector3Subtract(moved, next, pose_.position);
    // A looping set is measured in distance, so the legs match the ground covered; in the air it
    // runs as if at speed 1000. Other sets are measured in seconds.
    if (lead.IsLooping()) {
        leadCycle_.Advance(onGround_ ? Length(moved) : dt * kAirCycleRate);
    } else {
        leadCycle_.Advance(dt);
    }
    // After a wrap the phase is smaller than before, so the sequences are moved back to it before
    // they advance again.
    if (leadCycle_.HasOverflowed()) {
        SeekBandSounds();
    }
    // Braking has the value 4 and no sequence of its own, so it must not be used as an index here.
    if (groundFound_ && currentBand_ != SledSpeedBand::Braking) {
        bandSounds_[static_cast<size_t>(currentBand_)].AdvanceTo(leadCycle_.GetPhase());
    }
    // The driver's animation speeds up with the sled and reaches normal rate at about speed 3333.
    driverCycle_.Advance(dt * speed_ * kDriverCycleRate);
    // The start, steering and braking sets play through once and then give way to the run set.
    if (driverCycle_.HasOverflowed()) {
        CCharacter& driver = *characters_[kDriver];
        driver.SetCurrentSet(kDriverRunSet);
        driverCycle_.Init(driver.GetDuration(), 0.0f);
    }
    // MoveTrailer measures the tow point from the new position, so this has to come first.
    pose_.position = next;
    MoveTrailer(dt, heading);
    if (boostTime_ > 0.0f) {
        boostTime_ -= dt;
    }
}

void CAbstractSled::MoveTrailer(float dt, const Vector3& heading) {
    Vector3& trailer = trailerPose_.position;
    const float oldTrailerZ = trailer.z;
    trailer.z += trailerVerticalSpeed_ * dt;
    Vector3 tow;
    Vector3 step;
    Vector3Add(tow, pose_.position, Vector3MulScalar(step, heading, towDistance_));
    Vector3 rope;
    Vector3Subtract(rope, tow, trailer);
    Vector3 unit{0.0f, 0.0f, 0.0f};
    Unit(unit, rope);
    if (std::fabs(tow.z - trailer.z) >= ropeLength_) {
        trailerVerticalSpeed_ = 0.0f;
    }
    const float horizontalLength = std::sqrt(unit.x * unit.x + unit.y * unit.y);
    // The horizontal length is the cosine of the rope's slope, so a level rope gives 0.25 - 0.25 =
    // 0 and a rope at 30 degrees gives 0.25 - 0.167 = 0.083 turns.
    float pitch = 0.25f - ASinTurns(horizontalLength);
    if (rope.z > 0.0f) {
        pitch = -pitch;
    }
    // Places the trailer exactly one rope length from the tow point along the current rope
    // direction, so it is dragged and swings in behind the lead with no steering of its own.
    Vector3Subtract(trailer, tow, Vector3MulScalar(step, unit, ropeLength_));
    // The trailer still follows, but its rotation is left alone, because Draw skips a computer
    // sled without ground.
    if (computerDriven_ && !groundFound_) {
        return;
    }
    // A rope straight up or down has no horizontal part: the pitch turns about x.
    Vector3 pitchAxis{1.0f, 0.0f, 0.0f};
    Unit(pitchAxis, Vector3{-unit.y, unit.x, 0.0f});
    Matrix33 pitchRotation;
    pitchRotation.SetAxisAngleFromVector(pitchAxis, pitch);
    const Matrix33 yawRotation = RotationZ(std::atan2(rope.y, rope.x) / kTwoPi + 0.25f);

    GroundContact ground{};
    const float xy[2] = {trailer.x, trailer.y};
    if (physics_ && physics_->QueryGround(ground, xy) != 0) {
        const float groundZ = ground.hit.position.z;
        if (trailer.z <= groundZ) {
            const Vector3& n = ground.hit.normal;
            const Vector3 horizontalNormal{n.x, n.y, 0.0f};
            const float slope = ASinTurns(Length(horizontalNormal));
            float c = 0.0f;
            Vector3 across;
            if (Unit(across, horizontalNormal)) {
                Vector3 cross;
                // How far the slope lies across the rope: with a level rope it is 1 when the
                // ground falls sideways, giving the full roll, and 0 when it falls along the rope.
                c = Length(Vector3Cross(cross, unit, across));
                if (Vector3Dot(Vector3{-unit.y, unit.x, unit.z}, horizontalNormal) <= 0.0f) {
                    c = -c;
                }
            }
            // Smoothed with the same weights of three to one as the lead's normal.
            trailerRollAngle_ = (c * slope + 3.0f * trailerRollAngle_) * 0.25f;
            Vector3 rollAxis;
            if (Unit(rollAxis, Vector3{-unit.x, -unit.y, 0.0f})) {
                trailerRoll_.SetAxisAngleFromVector(rollAxis, trailerRollAngle_);
            } else {
                trailerRoll_.SetIdentity();
            }
            trailer.z = groundZ;
            // Keeps the climb rate, so the trailer carries on upwards when it leaves a crest.
            if (dt != 0.0f && groundZ > oldTrailerZ) {
                trailerVerticalSpeed_ = (groundZ - oldTrailerZ) / dt;
            }
        } else {
            // Takes effect at the next step, where the trailer's height is advanced first.
            trailerVerticalSpeed_ -= gravity_ * dt;
        }
        // Whether the sounds play depends on the lead's contact, but which one plays depends on
        // the surface under the trailer.
        if (onGround_) {
            runSoundsOn_ = true;
            const bool trackSurface = ground.hit.entryId == kTrackEntryId;
            PlayRunSound(trackSurface ? kRunSoundA : kRunSoundB, trackSurface ? kRunSoundB : kRunSoundA);
        } else {
            runSoundsOn_ = false;
            sounds_[kRunSoundA].instance.Stop();
            sounds_[kRunSoundB].instance.Stop();
        }
        trailerGroundPose_.position = ground.hit.position;
    }
    Matrix33 rotation;
    // The same layout as the lead's tilt times yaw, with roll and pitch in front of the yaw turn.
    // Rotations do not commute, so the order matters.
    Matrix33Multiply(rotation, trailerRoll_, pitchRotation);
    Matrix33Multiply(trailerPose_.rotation, rotation, yawRotation);
}

void CAbstractSled::PlayRunSound(size_t playing, size_t stopped) {
    sounds_[stopped].instance.Stop();
    CSoundInstance& sound = sounds_[playing].instance;
    sound.SetFrequency(speed_ * kRunFrequencyFactor);
    // At speed 1500 this sets a frequency of 6000 and a volume of about 0.5.
    sound.SetVolume(speed_ < kSlowBandSpeed ? speed_ * kRunVolumeFactor : 1.0f);
    if (!sound.IsPlaying()) {
        sound.Play();
    }
}

SledSpeedBand CAbstractSled::BandOfSpeed() const {
    // A speed exactly on a threshold belongs to the higher band: 3000 is already Medium.
    if (speed_ < kSlowBandSpeed) {
        return SledSpeedBand::Slow;
    }
    if (speed_ < kMediumBandSpeed) {
        return SledSpeedBand::Medium;
    }
    return speed_ < kFastBandSpeed ? SledSpeedBand::Fast : SledSpeedBand::Top;
}

void CAbstractSled::SeekBandSounds() {
    for (CSoundSequence& cycle : bandSounds_) {
        cycle.Seek(leadCycle_.GetPhase());
    }
}

float CAbstractSled::CycleLength(const CCharacter& character) {
    // The unit differs by case, distance for a looping set and seconds otherwise, and Move
    // advances the lead's cycle in the matching unit.
    return character.IsLooping() ? Length(*character.GetSetVector()) : character.GetDuration();
}

void CAbstractSled::Draw() {
    if (inactive_ || !woken_) {
        return;
    }
    // The frame time is zero while the sled waits at the start, in a stopped game and after an
    // overlong frame; the run sounds must not drone on then.
    if (frameSeconds_ == 0.0f) {
        sounds_[kRunSoundA].instance.Stop();
        sounds_[kRunSoundB].instance.Stop();
    }
    bandTime_ += frameSeconds_;
    const SledSpeedBand band = braking_ && speed_ >= kSlowBandSpeed ? SledSpeedBand::Braking : BandOfSpeed();
    // A new band is accepted only if the last change is over half a second old, so a speed
    // hovering around 3000 does not make the animation and sounds flicker.
    if (band != currentBand_ && bandTime_ > kBandSettleSeconds) {
        SeekBandSounds();
        bandTime_ = 0.0f;
        currentBand_ = band;
        if (band == SledSpeedBand::Braking) {
            CCharacter& driver = *characters_[kDriver];
            driver.SetCurrentSet(kDriverBrakeSet);
            driverCycle_.Init(driver.GetDuration(), 0.0f);
            CSoundInstance& brake = sounds_[kBrakeSound].instance;
            if (!brake.IsPlaying() && groundFound_) {
                brake.Play();
            }
        }
    }
    CCharacter& lead = *characters_[kLead];
    // The lead's sets are numbered like the bands, with Braking as set 4. The length is read again
    // after the choice because each set may have its own.
    lead.SetCurrentSet(static_cast<int32_t>(currentBand_));
    leadCycle_.SetDuration(CycleLength(lead));
    if (!computerDriven_ || groundFound_) {
        if (currentBand_ != SledSpeedBand::Braking) {
            // Part 7 of the lead carries the snow spray when it is an emitter.
            if (auto* spray = dynamic_cast<IEmitter*>(lead.GetPartVisual(kLeadEmitterPart))) {
                spray->SetRate(runSoundsOn_ ? kEmitterRates[static_cast<size_t>(currentBand_)] : 0.0f);
            }
        }
        lead.SetPhase(leadCycle_.GetPhase());
        lead.PoseAtPlacement(pose_);
        // One part of the lead is drawn at the trailer's pose, so it is replaced between posing
        // the lead and drawing its parts.
        if (ObjectTransform* hitch = lead.GetPartPose(kLeadTrailerPart)) {
            *hitch = trailerPose_;
        }
        lead.DrawParts();
        // The ground characters sit at the contact points found by the motion step and take only
        // their rotation from the bodies above them.
        leadGroundPose_.rotation = pose_.rotation;
        characters_[kLeadGround]->PoseAtPlacement(leadGroundPose_);
        characters_[kLeadGround]->DrawParts();
        CCharacter& trailer = *characters_[kTrailer];
        trailer.SetPhase(trailerCycle_.GetPhase());
        trailer.PoseAtPlacement(trailerPose_);
        trailer.DrawParts();
        trailerGroundPose_.rotation = trailerPose_.rotation;
        characters_[kTrailerGround]->PoseAtPlacement(trailerGroundPose_);
        characters_[kTrailerGround]->DrawParts();
        CCharacter& driver = *characters_[kDriver];
        driver.SetPhase(driverCycle_.GetPhase());
        // The driver rides on the trailer, not on the lead.
        driver.PoseAtPlacement(trailerPose_);
        driver.DrawParts();
    }
    // Cleared here and not in Move, because the band choice above is what reads it; the brake call
    // has to be repeated for each draw.
    braking_ = false;
}
