#pragma once

#include "foundation/math/Vector3.h"

#include <cstdint>

class IBehaviorActor;
class IRVClient;

// One state of a state actor. The actor calls End on the old state and Begin on the new one when
// GetTransition answers an event, and Update, PostUpdate and Draw every frame while the state is current.
class IRVStateActorBehavior {
public:
    virtual ~IRVStateActorBehavior() = default;
    virtual void Begin(IBehaviorActor* actor) = 0;
    virtual void End() = 0;
    virtual void Update(float dt) = 0;
    virtual void PostUpdate(float dt) = 0;
    virtual void Draw() = 0;
    // The target of the first transition for the event (for contact and signal events also for the
    // parameter), or null.
    virtual IRVStateActorBehavior* GetTransition(uint32_t event, uint32_t param) = 0;
    // The value of the difficulty current when the behaviour was first linked.
    virtual uint32_t GetDifficultyValue() = 0;
    // Negative: no animation.
    virtual int32_t GetAnimationIndex() = 0;
    // OR of the event values of all transitions.
    virtual uint32_t GetEventMask() = 0;
    // 0: the actor's physic body is off in this state.
    virtual int32_t GetCollisionMode() = 0;
    // The time-out in seconds.
    virtual float GetFloatParam() = 0;
    // A client that gets the actor's update, post-update and draw messages, or null.
    virtual IRVClient* GetClient() = 0;
    // The tracked actor's position, or the zero vector.
    virtual Vector3 GetTrackedPosition() = 0;
    // Nonzero: entering the state releases the carried objects.
    virtual int32_t GetOption() = 0;
    // Nonzero: the actor takes no damage and flickers.
    virtual int32_t IsFlickering() = 0;
    // Nonzero: the animation ramp runs backwards.
    virtual int32_t IsReversed() = 0;
};
