#pragma once

#include "tools/archive/CharacterRecords.h"
#include "tools/archive/RecordBuilder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// Record builders of the player behaviours (10001, 10002, 10004, 10005, 10006) and the player's gun (10007).
// References with index 0 and levels 0 are none.
namespace archive {

// The part every behaviour record but the random one starts with.
struct PlayerBehaviour {
    float stepHeight = 40.0f;
    float headHeight = 250.0f;
    // Event sequences by ground sound kind; empty = no footstep table.
    std::vector<Reference> footsteps;
    int16_t clip = 0;
    int32_t restart = 0;
    int32_t loop = 1;
    float velocityScale = 1.0f;
    int32_t guard = 0;
    // Behaviours taken on a face-button edge and when the stick is deflected.
    Reference cross;
    Reference circle;
    Reference triangle;
    Reference square;
    Reference stick;
    // An event client fired on circle.
    Reference circleEvent;
};

struct OnGroundBehaviour {
    Reference fall;
    float grip = 1.0f;
    float stepDownHeight = 20.0f;
};

// Speeds per second; acceleration and deceleration per tick per tick.
struct GrndMoveBehaviour {
    float upperSpeed = 100000.0f;
    float lowerSpeed = 0.0f;
    float turnRate = 0.15f;
    float acceleration = 0.05f;
    float deceleration = 0.05f;
    Reference release;
    Reference faster;
    Reference slower;
    Reference cycleIdle;
    Reference cycleSlow;
    Reference cycleFast;
};

struct AimBehaviour {
    float turnRate = 0.15f;
    Reference projectileEvent;
};

// Gravity and the falling-speed limit per second (the behaviour takes them per tick).
struct FallBehaviour {
    float grip = 0.5f;
    float gravity = 3.0f;
    float fallSpeed = 3000.0f;
    float turnRate = 0.15f;
    float acceleration = 0.05f;
    float deceleration = 0.05f;
    Reference landingEvent;
    Reference afterAnimation;
    Reference landStill;
    Reference landSlow;
    Reference landFast;
    Reference bounce;
};

struct JumpBehaviour {
    // By language index.
    std::array<float, 3> heights{100.0f, 100.0f, 100.0f};
    // Percent of the flight time.
    int32_t windowStart = 0;
    int32_t windowEnd = 0;
    int16_t standingClip = 0;
    int16_t movingClip = 0;
};

struct RandomBehaviourChoice {
    uint32_t weight = 0;
    Reference behaviour;
};

RecordBuilder GrndMoveBehaviourRecord(const PlayerBehaviour& base, const OnGroundBehaviour& ground,
                                      const GrndMoveBehaviour& move);
RecordBuilder AimBehaviourRecord(const PlayerBehaviour& base, const OnGroundBehaviour& ground,
                                 const AimBehaviour& aim);
RecordBuilder FallBehaviourRecord(const PlayerBehaviour& base, const FallBehaviour& fall);
RecordBuilder JumpBehaviourRecord(const PlayerBehaviour& base, const FallBehaviour& fall,
                                  const JumpBehaviour& jump);
RecordBuilder RandomBehaviourRecord(const std::vector<RandomBehaviourChoice>& choices);

struct MainActorGun {
    Reference visual; // a character visual (8004): the gun model
    CharacterData projectile;
    std::optional<CharacterData> shadow;
    int32_t bone = 0;
    Reference sprite; // frames: shot, magazine, late sign
    float aimHeight = 0.0f;
    uint32_t collideMask = 8;
    float shotSpeed = 3000.0f;
    float firingSeconds = 0.2f;
    Reference firingSequence;
};
RecordBuilder MainActorGunRecord(const MainActorGun& gun);

} // namespace archive
