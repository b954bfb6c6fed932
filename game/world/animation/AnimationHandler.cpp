/*
 * Runs a fixed pool of one-shot animations. The start message joins the actor manager, whose
 * update and draw messages then drive the slots, and the scope manager, whose activation changes
 * empty them. A play request copies its placement into a free slot, and updates advance the phase
 * until it passes 1, which frees the slot. The visual and character pointers are only borrowed, so
 * a slot must not outlive the scope they came from.
 */
#include "game/world/animation/AnimationHandler.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/scope/ScopeManager.h"
#include "core/scope/ScopeMessages.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "graphics/camera/Visual.h"
#include "graphics/character/Character.h"

namespace {

constexpr int16_t kAnimationHandlerPriority = 25;
constexpr uint16_t kAnimationHandlerFlags = kClientWantsUpdate | kClientWantsDraw;

} // namespace

CAnimationHandler::CAnimationHandler() {
    info_.SetWindow(kWholeTrackStart, kWholeTrackEnd);
}

CAnimationHandler::~CAnimationHandler() = default;

int32_t CAnimationHandler::QueryInterface(uint32_t interfaceId, void** out) {
    return AnswerInterface(interfaceId, out, static_cast<IRVAnimationHandler*>(this),
                           {IRVUnknownId, IRVClientId, IRVAnimationHandlerId});
}

uintptr_t CAnimationHandler::Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) {
    switch (message) {
    case SystemStartMessage:
        info_.clientPriority = kAnimationHandlerPriority;
        info_.flags = kAnimationHandlerFlags;
        actors_.Join(ActorManagerId, IRVActorManagerId, this, &info_);
        scopes_.Join(ScopeManagerId, IRVScopeManagerId, this, 0);
        break;
    case ActorUpdateMessage:
        // p1 carries the address of the frame's seconds, not the value itself.
        Update(*reinterpret_cast<const float*>(p1));
        break;
    case ActorDrawMessage:
        Draw();
        break;
    // A released segment takes its visuals and characters with it; the slot cannot tell which scope its
    // object came from, so every deactivation frees them all, as every activation does.
    case ScopeActivatedMessage:
    case ScopeDeactivatedMessage:
        FreeAll();
        break;
    default:
        break;
    }
    return 0;
}

void CAnimationHandler::PlayCharacter(ICharacter* character, const ObjectTransform* placement,
                                      float duration) {
    Play(nullptr, character, placement, duration);
}

void CAnimationHandler::PlayObject(IVisual* visual, const ObjectTransform* placement, float duration) {
    Play(visual, nullptr, placement, duration);
}

void CAnimationHandler::Play(IVisual* visual, ICharacter* character, const ObjectTransform* placement,
                             float duration) {
    if ((!visual && !character) || !placement) {
        return;
    }
    for (Slot& slot : slots_) {
        if (!slot.busy) {
            // The rate is phase per second: a duration of 2 gives 0.5, so half a second later the
            // phase is 0.25. A duration of 0 or less gives rate 0, which holds the animation at
            // phase 0 until FreeAll.
            slot = Slot{1, visual, character, *placement, 0.0f, duration > 0.0f ? 1.0f / duration : 0.0f};
            return;
        }
    }
}

void CAnimationHandler::Update(float seconds) {
    for (Slot& slot : slots_) {
        if (slot.busy) {
            slot.phase += seconds * slot.rate;
            // The test is strict, so a phase of exactly 1 is still drawn. Clearing busy is enough
            // to free the slot, because Play overwrites the other fields.
            if (slot.phase > 1.0f) {
                slot.busy = 0;
            }
        }
    }
}

void CAnimationHandler::Draw() {
    for (Slot& slot : slots_) {
        if (!slot.busy) {
            continue;
        }
        if (slot.visual) {
            slot.visual->Draw(slot.placement, 0, slot.phase);
        } else {
            // Play refuses a request with neither pointer, so a busy slot without a visual has a
            // character.
            slot.character->PoseAtPlacement(slot.placement);
            slot.character->SetPhase(slot.phase);
            slot.character->DrawParts();
        }
    }
}

void CAnimationHandler::FreeAll() {
    for (Slot& slot : slots_) {
        slot = Slot{};
    }
}

size_t CAnimationHandler::GetBusyCount() const {
    size_t count = 0;
    for (const Slot& slot : slots_) {
        count += slot.busy ? 1 : 0;
    }
    return count;
}
