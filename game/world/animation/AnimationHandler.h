/*
 * Declares the one-shot animation player as an interface and a fixed-slot implementation. Callers
 * pass a drawable, a placement and a duration through the interface. The implementation is itself
 * a message client, and it advances and draws what it was given when messages reach it.
 */
#pragma once

#include "core/component/Interfaces.h"
#include "core/component/ServerRegistration.h"
#include "foundation/math/ObjectTransform.h"
#include "game/world/actor/ActorManagerClientInfo.h"

#include <array>
#include <cstddef>
#include <cstdint>

class ICharacter;
class IRVActorManager;
class IRVScopeManager;
class IVisual;

// Plays fire-and-forget animations at a fixed placement: a visual or a character drawn while a phase runs
// from 0 to 1 over a duration.
class IRVAnimationHandler : public IRVClient {
public:
    virtual void PlayCharacter(ICharacter* character, const ObjectTransform* placement, float duration) = 0;
    virtual void PlayObject(IVisual* visual, const ObjectTransform* placement, float duration) = 0;
};

inline constexpr size_t kAnimationSlotCount = 15;

class CAnimationHandler final : public IRVAnimationHandler {
public:
    CAnimationHandler();
    ~CAnimationHandler() override;
    CAnimationHandler(const CAnimationHandler&) = delete;
    CAnimationHandler& operator=(const CAnimationHandler&) = delete;

    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    // Both take the first free slot; with every slot busy the request is dropped.
    void PlayCharacter(ICharacter* character, const ObjectTransform* placement, float duration) override;
    void PlayObject(IVisual* visual, const ObjectTransform* placement, float duration) override;

    size_t GetBusyCount() const;

private:
    // busy alone tells whether a slot is in use; a finished slot keeps its old pointers until it
    // is reused or cleared.
    struct Slot {
        int32_t busy = 0;
        IVisual* visual = nullptr;
        ICharacter* character = nullptr;
        ObjectTransform placement{};
        float phase = 0.0f;
        // Phase gained per second, the reciprocal of the duration; 0 when the duration was not
        // positive.
        float rate = 0.0f;
    };

    void Play(IVisual* visual, ICharacter* character, const ObjectTransform* placement, float duration);
    void Update(float seconds);
    void Draw();
    void FreeAll();

    // Declared before the registrations, so it is destroyed after them and is still alive while
    // they are torn down.
    CActorManagerClientInfo info_;
    std::array<Slot, kAnimationSlotCount> slots_{};
    ServerRegistration<IRVScopeManager> scopes_;
    ServerRegistration<IRVActorManager> actors_;
};
