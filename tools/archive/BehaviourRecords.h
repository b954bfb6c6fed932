#pragma once

#include "tools/archive/RecordBuilder.h"

#include <array>
#include <cstdint>
#include <vector>

// Record builders of the state-actor behaviours (class ids 10303-10310). References with index 0 and levels
// 0 stand for none.
namespace archive {

struct BehaviourTransition {
    uint32_t event = 0;
    Reference target;
    uint32_t param = 0;
};

struct BehaviourEnterMessage {
    Reference target;
    uint32_t message = 0;
    uint32_t p1 = 0;
};

// A cue of the embedded sound sequence: a sample descriptor played at the animation phase.
struct BehaviourSoundCue {
    float time = 0.0f;
    Reference sample;
};

// The fields every behaviour record starts with.
struct Behaviour {
    int32_t animationIndex = 0;
    std::array<uint32_t, 3> difficultyValues{};
    float timeout = 0.0f;
    std::vector<BehaviourTransition> transitions;
    Reference client;
    int32_t rampFlag = 0;
    float soundRate = 1.0f;
    std::vector<BehaviourSoundCue> sounds;
    Reference trackedActor;
    int32_t releaseFlag = 0;
    int32_t killFlag = 0;
    int32_t collisionMode = 0;
    uint32_t stateWordB = 0;
    uint32_t stateWordC = 0;
    int32_t flickerFlag = 0;
    int32_t reverseFlag = 0;
    std::vector<BehaviourEnterMessage> enterMessages;
};

// The anchor box and steering of the follow and guard behaviours.
struct TrackingFields {
    Reference target;
    std::array<float, 6> anchorBox{-1e6f, -1e6f, -1e6f, 1e6f, 1e6f, 1e6f};
    Reference anchor; // a transformation
    float halfTurnSpeed = 0.0f;
    float halfTurnRate = 0.0f;
    float zeroErrorRate = 0.0f;
    float farDistance = 1e9f;
    float nearDistance = 0.0f;
};

struct GuardFields {
    Reference guarded;
    std::array<float, 3> chaseSpeeds{};
    std::array<float, 3> returnSpeeds{};
    float guardDistance = 0.0f;
    float alignmentLimit = 0.0f;
};

struct AimFields {
    Reference target;
    float halfTurnRate = 0.0f;
    float zeroErrorRate = 0.0f;
    std::array<float, 3> projectileSpeeds{};
    float farDistance = 1e9f;
    float nearDistance = 0.0f;
};

struct ShootFields {
    Reference target;
    Reference projectile; // a character visual
    float largestRate = 0.0f;
    float smallestRate = 0.0f;
    std::array<float, 3> projectileSpeeds{};
    float shotPhase = 0.0f;
    float farDistance = 1e9f;
    float nearDistance = 0.0f;
    int32_t bone = 0;
    float aimHeight = 0.0f;
    float arc = 0.0f;
};

struct FleeFields {
    Reference threat;
    std::array<float, 6> areaBox{};
    Reference anchor; // a transformation
    std::array<float, 3> speeds{};
    float halfTurnSpeed = 0.0f;
    float halfTurnRate = 0.0f;
    float zeroErrorRate = 0.0f;
    float farDistance = 1e9f;
    float nearDistance = 0.0f;
    float innerRatio = 0.0f;
};

RecordBuilder FollowBehaviourRecord(const Behaviour& base, const TrackingFields& tracking,
                                    const std::array<float, 3>& speeds);
RecordBuilder GuardBehaviourRecord(const Behaviour& base, const TrackingFields& tracking,
                                   const GuardFields& guard);
RecordBuilder AimBehaviourRecord(const Behaviour& base, const AimFields& aim);
RecordBuilder ShootBehaviourRecord(const Behaviour& base, const ShootFields& shoot);
RecordBuilder AnimPlayBehaviourRecord(const Behaviour& base);
// pathTime: seconds per pass, negative runs backwards; path: a transformation.
RecordBuilder SplinePlayBehaviourRecord(const Behaviour& base, float pathTime, int32_t restartFlag,
                                        Reference path);
RecordBuilder FleeBehaviourRecord(const Behaviour& base, const FleeFields& flee);
// offset: the move in the actor's own frame.
RecordBuilder PlayAnimThenMoveBehaviourRecord(const Behaviour& base, const std::array<float, 3>& offset);

} // namespace archive
