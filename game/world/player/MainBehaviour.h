#pragma once

#include "core/component/Interfaces.h"
#include "foundation/math/Vector3.h"

#include <cstdint>

class CMainActor;

// A state of the player character: the player runs its current behaviour every frame, and every switch goes
// through CMainActor::SetBehaviour, which leaves the old behaviour and enters the new one. Behaviours answer
// no interface; only the aim behaviour handles a message (its aim box's contacts).
class IMainBehaviour : public IRVClient {
public:
    virtual void Enter(CMainActor* player) = 0;
    virtual void Leave() = 0;
    // Button edges and the stick; runs before Update.
    virtual void HandleInput() = 0;
    virtual void Update(float seconds, int32_t ticks) = 0;
    // Does nothing and answers 0 in every behaviour.
    virtual int32_t PostUpdate() = 0;
    // The player was thrown (BounceMessage).
    virtual void Bounce(Vector3 velocity) = 0;
};
