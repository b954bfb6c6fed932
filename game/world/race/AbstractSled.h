#pragma once

#include "devices/sound/SoundInstance.h"
#include "devices/sound/SoundSequence.h"
#include "foundation/math/Matrix33.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/actor/ActorManagerClientInfo.h"
#include "game/world/collision/CharacterCollD.h"
#include "game/world/collision/LogicCollDescInfo.h"
#include "game/world/ground/GroundQuadTreeSet.h"
#include "game/world/race/SledRecord.h"
#include "graphics/PhaseRamp.h"
#include "graphics/path/SplinePath.h"

#include <array>
#include <cstdint>
#include <string>

class CCharacter;
class IRacePanel;
class IRVGameStateHandler;
class IRVLogicCollisionSystem;
class IRVPhysicCollisionSystem;
class ITransformation;

// Speed bands of the sled's animation and sound cycles; Braking while braking at band 1 speed or more.
enum class SledSpeedBand : int32_t { Slow = 0, Medium = 1, Fast = 2, Top = 3, Braking = 4 };

// A racing sled: a lead body that tows a trailer on a rope, following the ground, counting laps along the
// track and reporting its progress to the race panel, drawn with five characters. The derived class decides
// each frame, after this base's Receive, how hard to accelerate, whether to brake and how far to steer.
// Every character, the track, the start pose and the race panel are required: a record without them is not
// built. A track without a path leaves the sled unscheduled (one trace line); a start pose or race panel that
// resolves to nothing leaves the sled at the origin or unreported.
class CAbstractSled : public CAbsActor {
public:
    static constexpr float kSlowBandSpeed = 3000.0f;
    static constexpr float kMediumBandSpeed = 4700.0f;
    static constexpr float kFastBandSpeed = 6400.0f;

    ~CAbstractSled() override;

    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    ActorKind GetKind() override { return ActorKind::Sled; }
    ObjectTransform* GetTransform() override { return &pose_; }
    // The category bits given to the lead character's parts at wake.
    virtual uint32_t GetPartBits() = 0;

    // Each does nothing while the sled is held at the start; throttle, drag and braking act at the next
    // motion step and are reset after it.
    void Accelerate();
    void Brake();
    void Steer(int32_t input);

    float GetRaceProgress() const { return static_cast<float>(laps_) + lastTrackParameter_; }
    Vector3* GetVelocity() { return &velocity_; }

    int32_t GetRacerIndex() const { return racerIndex_; }
    int32_t GetLaps() const { return laps_; }
    float GetYaw() const { return yaw_; }
    float GetSpeed() const { return speed_; }
    float GetThrottle() const { return throttle_; }
    float GetDrag() const { return drag_; }
    float GetBoostTime() const { return boostTime_; }
    float GetLastFrameSeconds() const { return frameSeconds_; }
    int32_t GetHitPoints() const { return hitPointsLeft_; }
    SledSpeedBand GetSpeedBand() const { return currentBand_; }
    const ObjectTransform& GetTrailerPose() const { return trailerPose_; }
    const Matrix33& GetTilt() const { return tilt_; }
    bool IsHeld() const { return held_; }
    bool IsWoken() const { return woken_; }
    bool IsInactive() const { return inactive_; }
    bool IsOnGround() const { return onGround_; }
    bool HasLeadGround() const { return groundFound_; }
    bool IsAligned() const { return aligned_; }
    bool AreRunSoundsOn() const { return runSoundsOn_; }
    CCharacter* GetDriver() const { return characters_[kDriver]; }
    CCharacter* GetLead() const { return characters_[kLead]; }
    IRVSoundInstance& GetRunSound() { return sounds_[kRunSoundA].instance; }
    // The race panel resolved at wake, or null.
    IRacePanel* GetRacePanel() const { return panel_; }
    // The tuning column for the current difficulty.
    float Tuning(int32_t column) const;

protected:
    using Characters = std::array<CCharacter*, sled_record::kCharacterCount>;

    // Checks a record of size bytes: its required references, its racer index (1 to 3 for a computer sled,
    // 0 to 3 otherwise) and its five characters, which it binds. false with the reason when one fails.
    static bool CheckRecord(const ResourceConstruction& construction, size_t size, bool computerDriven,
                            Characters& characters, std::string& error);

    CAbstractSled(ByteView record, uint32_t key, bool computerDriven, const Characters& characters);

    // The base's construction step: the owner, the track and its tracker, the collaborators.
    void LinkSled(const ResourceConstruction& construction);
    // Registers with the actor manager (every message, priority 0, the whole track) unless owned or unusable.
    void Schedule();

    static float Seconds(uintptr_t p1) { return *reinterpret_cast<const float*>(p1); }
    IRVScopeProxy* Loader() const { return loader_; }
    // Scales the throttle set for the next motion step.
    void ScaleThrottle(float factor) { throttle_ *= factor; }

    float boostTime_;

private:
    enum CharacterIndex : size_t { kLead = 0, kTrailer, kDriver, kLeadGround, kTrailerGround };
    enum SoundIndex : size_t { kRunSoundA = 0, kRunSoundB, kBrakeSound, kFourthSound };

    struct Sound {
        uint32_t reference = 0;
        CSoundInstance instance;
    };

    void Wake();
    void Activate(bool active);
    void Move(float frameSeconds);
    // Motion steps 17 to 23: the trailer behind the tow point, over its ground, and the run sounds.
    void MoveTrailer(float dt, const Vector3& heading);
    // Plays one run sound at the sled's speed and stops the other.
    void PlayRunSound(size_t playing, size_t stopped);
    void Draw();
    // atan2-based heading of the velocity in turns and the yaw error to it in (-0.5, 0.5]; false while a
    // velocity component is 0.
    bool HeadingError(float& travel, float& error) const;
    Vector3 TrackPoint(float parameter) const;
    SledSpeedBand BandOfSpeed() const;
    void SeekBandSounds();
    static float CycleLength(const CCharacter& character);

    uint32_t key_;
    bool computerDriven_;
    Characters characters_;
    uint32_t startReference_;
    float ropeLength_;
    int32_t storedHitPoints_[3];
    CPhaseRamp leadCycle_;
    CPhaseRamp trailerCycle_;
    CPhaseRamp driverCycle_;
    float towDistance_;
    float gravity_;
    uint32_t trackReference_;
    int32_t racerIndex_;
    uint32_t panelReference_;
    std::array<CSoundSequence, sled_record::kBandSoundCount> bandSounds_;
    std::array<Sound, sled_record::kSoundCount> sounds_;

    IRVScopeProxy* loader_ = nullptr;
    const SplinePath* track_ = nullptr;
    CSnapTracker tracker_;
    IRacePanel* panel_ = nullptr;
    IRVGameStateHandler* state_ = nullptr;
    IRVPhysicCollisionSystem* physics_ = nullptr;
    IRVLogicCollisionSystem* contacts_ = nullptr;
    CActorManagerClientInfo clientInfo_;
    CLogicCollDescInfo collisionInfo_;
    CCharacterCollD descriptor_;

    ObjectTransform pose_{};
    ObjectTransform leadGroundPose_{};
    ObjectTransform trailerPose_{};
    ObjectTransform trailerGroundPose_{};
    GroundContact leadGround_{};
    Vector3 smoothedNormal_{0.0f, 0.0f, 1.0f};
    Vector3 velocity_{};
    Matrix33 tilt_{};
    Matrix33 trailerRoll_{};
    float yaw_ = 0.0f;
    float throttle_ = 0.0f;
    float drag_ = 0.4f;
    float defaultDrag_ = 0.4f;
    float frameSeconds_ = 0.0f;
    float speed_ = 0.0f;
    float trailerVerticalSpeed_ = 0.0f;
    float trailerRollAngle_ = 0.0f;
    float bandTime_ = 0.0f;
    float lastTrackParameter_ = 0.0f;
    int32_t hitPointsLeft_ = 0;
    int32_t laps_ = 0;
    SledSpeedBand currentBand_ = SledSpeedBand::Slow;
    bool usable_ = false;
    bool woken_ = false;
    bool inactive_ = false;
    bool held_ = false;
    bool onGround_ = false;
    bool groundFound_ = false;
    bool braking_ = false;
    bool runSoundsOn_ = false;
    bool aligned_ = false;
};
