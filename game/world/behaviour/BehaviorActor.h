#pragma once

#include <cstdint>

class CPhaseRamp;
class ICharacter;
class IRVActor;

// BehaviorEvent: the events a state actor raises and its behaviours' transitions answer.
namespace behavior_event {
inline constexpr uint32_t kTrigger = 0x1;
inline constexpr uint32_t kContact = 0x2;
inline constexpr uint32_t kDied = 0x4;
inline constexpr uint32_t kSplineEnded = 0x8;
inline constexpr uint32_t kAnimationEnded = 0x10;
inline constexpr uint32_t kTimeout = 0x20;
inline constexpr uint32_t kHurt = 0x40;
inline constexpr uint32_t kSpawnAtSender = 0x80;
inline constexpr uint32_t kSignal = 0x100;
inline constexpr uint32_t kLeftAnchorBox = 0x400;
inline constexpr uint32_t kTargetFar = 0x800;
inline constexpr uint32_t kTargetNear = 0x1000;
} // namespace behavior_event

// What a behaviour reads and drives of the actor that runs it (the state actor implements it).
class IBehaviorActor {
public:
    virtual ~IBehaviorActor() = default;
    // The actor itself: its transform (position and rotation, writable) and the sender of enter messages.
    virtual IRVActor* GetActor() = 0;
    // The BehaviorEvent bits the current state listens to.
    virtual uint32_t GetEventMask() = 0;
    // The main character, or null.
    virtual ICharacter* GetMainCharacter() = 0;
    virtual CPhaseRamp* GetAnimationRamp() = 0;
    virtual CPhaseRamp* GetPlacementRamp() = 0;
    // Enters the current state's transition for the event; 1 when the state changed, else 0.
    virtual int32_t RaiseEvent(uint32_t event, uint32_t param) = 0;
    // Records the actor's own id as killed.
    virtual void KillSelf() = 0;
    // The collision mode and state words B and C of the state being begun.
    virtual void SetStateWords(int32_t collisionMode, uint32_t wordB, uint32_t wordC) = 0;
};
