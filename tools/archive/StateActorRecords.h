#pragma once

#include "tools/archive/CharacterRecords.h"
#include "tools/archive/GroundSurfaceRecords.h"
#include "tools/archive/RecordBuilder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// Record builders of the state actor (10302), the simple state actor (10300) and the state visual (10410).
namespace archive {

// One entry of an embedded event sequence.
struct TimedEvent {
    float time = 0.0f;
    Reference client;
};

struct StateActor {
    uint32_t owner = 0;         // nonzero: an owned actor, never registered
    Reference initialBehaviour; // index 0 with levels 0 = none
    std::array<int32_t, 3> health{1, 1, 1};
    float animationStartPercent = 0.0f;
    float placementStartPercent = 0.0f;
    Reference placement; // a transformation, required
    std::optional<CharacterData> mainCharacter;
    std::optional<CharacterData> deathCharacter;
    std::optional<CharacterData> extraCharacter;
    std::vector<TimedEvent> events;
    int32_t damageKind = 0; // 0: touches send TouchDamageMessage
    int32_t checkpointFlag = 0;
    int32_t aimedPart = -1;
    std::vector<Reference> carried;
    Reference sound;       // a sample descriptor; index 0 with levels 0 = none
    int32_t bodyShape = 0; // 0: the first part box, else the axis box
    float boxWidth = 0.0f;
    float boxHeight = 0.0f;
    int32_t checkpointWord = 0;
    float animationSeconds = 0.0f;
    float placementSeconds = 0.0f;
    int32_t killOnUnload = 0;
    int32_t windowStart = 0;
    int32_t windowEnd = 1000;
    std::array<Reference, 2> hitEffects{}; // visuals; index 0 with levels 0 = none
    std::array<Reference, 2> deathEffects{};
};

RecordBuilder StateActorRecord(const StateActor& actor);

struct SimpleStateTransition {
    uint32_t event = 0;
    int32_t target = 0; // a state index, -1 previous, -2 restart, -2000 stay
    uint32_t param = 0;
};

struct SimpleStateEnterMessage {
    Reference client;
    uint32_t message = 0;
    uint32_t p1 = 0;
    uint32_t p2 = 0;
};

struct SimpleState {
    int32_t animationIndex = 0;
    int32_t pathLoopCount = 0;
    float pathDuration = 1.0f;
    int32_t animationLoopCount = 0;
    float animationDuration = 1.0f;
    float timeout = 1000.0f;
    int32_t touchDamage = 0;
    float pushStrength = 0.0f;
    uint32_t flags = 0;
    std::vector<SimpleStateTransition> transitions;
    std::vector<SimpleStateEnterMessage> enterMessages;
};

struct SimpleStateActor {
    int32_t previousState = 0;
    int32_t health = 1;
    float animationStartPercent = 0.0f;
    float pathStartPercent = 0.0f;
    CharacterData character;
    Reference path; // a transformation, required
    std::optional<CharacterData> deathCharacter;
    int32_t killOnUnload = 0;
    int32_t holdAtWrap = 0;
    int32_t windowStart = 0;
    int32_t windowEnd = 1000;
    int32_t damageKind = 0;
    int32_t checkpointFlag = 0;
    int32_t checkpointWord = 0;
    std::vector<SimpleState> states;
};

RecordBuilder SimpleStateActorRecord(const SimpleStateActor& actor);

struct StateVisualSignal {
    uint32_t value = 0;
    int32_t target = -1;
};

struct StateVisualCue {
    Reference sample; // a sample descriptor
    float triggerPhase = 0.0f;
};

struct StateVisualEnterMessage {
    Reference client;
    uint32_t message = 0;
    uint32_t p1 = 0;
};

struct StateVisualState {
    int32_t visualRuns = 0;
    int32_t placementRuns = 0;
    float visualPhase = -1.0f; // -1 keeps the phase
    float placementPhase = -1.0f;
    float visualDuration = 1.0f; // negative runs backwards
    float placementDuration = 1.0f;
    int32_t body = 0;
    int32_t contactDamage = 0;
    std::vector<StateVisualSignal> signals; // at most 5
    int32_t contactTarget = -1;
    int32_t visualWrapTarget = -1;
    int32_t placementWrapTarget = -1;
    float timeout = 0.0f;
    std::array<float, 3> difficultyTimeouts{};
    int32_t timeoutTarget = -1;
    Reference visual; // index 0 with levels 0 = nothing drawn
    std::vector<StateVisualEnterMessage> enterMessages;
    Reference visualSequence; // event sequences; index 0 with levels 0 = none
    Reference placementSequence;
    std::vector<StateVisualCue> cues; // at most 3
    std::array<int32_t, 3> visitLimits{};
    int32_t redirect = -1;
};

struct StateVisual {
    uint32_t owner = 0;
    Reference placement;  // a transformation, required
    Reference visibility; // an animated bool; index 0 with levels 0 = always visible
    float visualSeconds = 1.0f;
    float placementSeconds = 1.0f;
    int32_t windowStart = 0;
    int32_t windowEnd = 1000;
    int32_t bodyKind = 2; // 0 axis box, 1 oriented box, other none
    Box extent;
    GroundSurfaceData surface;
    uint32_t category = 0;
    uint32_t collideMask = 0;
    std::vector<StateVisualState> states;
};

RecordBuilder StateVisualRecord(const StateVisual& visual);

} // namespace archive
