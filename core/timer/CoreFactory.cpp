/*
 * Creates timers by component id, either new for the caller or from one of three slots filled on
 * first use.
 */
#include "core/timer/CoreFactory.h"

#include "core/component/Ids.h"
#include "core/timer/DefaultTimer.h"

CCoreFactory::CCoreFactory() = default;

CCoreFactory::~CCoreFactory() = default;

IRVUnknown* CCoreFactory::Create(uint32_t componentId, uintptr_t outer) {
    // Requests with an outer object are refused.
    if (outer != 0) {
        return nullptr;
    }
    switch (componentId) {
    case PrivateTimerId:
        return new CDefaultTimer();
    case GameTimerId:
        return Shared(gameClock_);
    case MenuTimerId:
        return Shared(menuClock_);
    case SceneTimerId:
        return Shared(sceneClock_);
    default:
        return nullptr;
    }
}

// Takes the slot by reference so that the first request can fill it. The returned pointer stays
// the factory's and must not be deleted by the caller.
IRVUnknown* CCoreFactory::Shared(std::unique_ptr<CDefaultTimer>& clock) {
    if (!clock) {
        clock = std::make_unique<CDefaultTimer>();
        clock->Start();
    }
    return clock.get();
}
