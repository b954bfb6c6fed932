/*
 * Keeps the stack of open menu screens, sends pad input to the top one and draws the menu each
 * frame. Start connects the manager to the 2D system, the pad and the clocks, after which messages
 * arrive through Receive. Open pushes a screen at once when there is no transition; otherwise the
 * screen waits in pending_ while an animation runs, and RunTransition pushes it at the end. An
 * overlay takes over drawing and holds back both pad input and the transition. The game clock and
 * one sound group stop and start with the menu.
 */
#include "menu/manager/MenuManager.h"

#include "core/app/SFXManagerInterface.h"
#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/io/DeviceControl.h"
#include "core/scope/ScopeManager.h"
#include "core/timer/TimerInterface.h"
#include "devices/input/PadState.h"
#include "foundation/util/Trace.h"
#include "graphics/camera/Camera.h"
#include "graphics/character/Character.h"
#include "graphics/engine/GraphicsIds.h"
#include "graphics/system2d/2DSystem.h"
#include "graphics/system3d/3DSystem.h"

#include <cmath>

namespace {

bool IsPadButtonMessage(uint32_t message) {
    // Each range holds 16 codes, one per button, and ends before its base plus 16.
    return (message >= PadButtonDownMessage && message < PadButtonDownMessage + 16) ||
           (message >= PadButtonUpMessage && message < PadButtonUpMessage + 16);
}

} // namespace

CMenuManager::~CMenuManager() {
    // A manager that never started has registered nowhere, so there is nothing to undo.
    if (!started_) {
        return;
    }
    if (scopes_) {
        scopes_->Unregister(this);
    }
    if (system2d_) {
        system2d_->Unregister(this);
    }
    if (controller_) {
        controller_->Unregister(this);
    }
}

int32_t CMenuManager::QueryInterface(uint32_t interfaceId, void** out) {
    return AnswerInterface(interfaceId, out, static_cast<IRVMenuManager*>(this),
                           {IRVUnknownId, IRVClientId, IRVMenuManagerId});
}

uintptr_t CMenuManager::Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) {
    if (message == SystemStartMessage) {
        Start();
    } else if (message == Render2DMessage) {
        Render2D();
    } else if (IsPadButtonMessage(message)) {
        // Input is dropped, not queued, while a screen is pending, an animation runs or an overlay
        // is up, so a press made then has no later effect.
        if (count_ > 0 && !pending_ && !running_ && !overlay_) {
            Top()->Receive(sender, message, p1, p2);
        }
    }
    return 0;
}

void CMenuManager::Start() {
    if (started_) {
        return;
    }
    // Set before any registration, so a second SystemStartMessage cannot register the manager
    // twice.
    started_ = true;
    system2d_ = GetInterfaceAs<IRV2DSystem>(GraphicEngineComponentId, System2DInterfaceId);
    system3d_ = GetInterfaceAs<IRV3DSystem>(GraphicEngineComponentId, System3DInterfaceId);
    if (system2d_) {
        system2d_->Register(this, 0);
    }
    if (auto* devices = GetInterfaceAs<IRVDeviceControl>(DeviceControlId, IRVDeviceControlId)) {
        controller_ = devices->GetHighLevelController();
    }
    if (controller_) {
        const uint32_t mask = PadEventButtons;
        if (!controller_->Register(this, &mask)) {
            // Forgetting the controller after a refused registration keeps the destructor from
            // unregistering something that was never registered.
            controller_ = nullptr;
        }
    }
    scopes_ = GetInterfaceAs<IRVScopeManager>(ScopeManagerId, IRVScopeManagerId);
    if (scopes_) {
        scopes_->Register(this, 0);
    }
    gameClock_ = GetInterfaceAs<IRVTimer>(GameTimerId, IRVTimerId);
    menuClock_ = GetInterfaceAs<IRVTimer>(MenuTimerId, IRVTimerId);
    sfx_ = GetInterfaceAs<IRVSFXManager>(SFXManagerId, IRVSFXManagerId);
}

void CMenuManager::PauseGameForMenu() {
    if (gameClock_) {
        // Render2D calls this for every frame with an overlay, so Stop can run many times before
        // one Start.
        gameClock_->Stop();
    }
    if (sfx_) {
        sfx_->SetGroupVolumeScale(0, 0.0f);
    }
}

void CMenuManager::ResumeGameAfterMenu() {
    if (gameClock_) {
        gameClock_->Start();
    }
    if (sfx_) {
        sfx_->SetGroupVolumeScale(0, 1.0f);
    }
}

void CMenuManager::StartTransition(int32_t animation) {
    running_ = true;
    // The set is chosen before GetDuration, so that the ramp gets the length of the new animation.
    // Callers must have checked transition_, which is used here without a test.
    transition_->SetCurrentSet(animation);
    transition_->SetPhase(0.0f);
    transitionLength_ = transition_->GetDuration();
    ramp_.Init(transitionLength_, 0.0f);
}

int32_t CMenuManager::IndexOf(IMenuScreen* screen) const {
    for (int32_t i = 0; i < count_; ++i) {
        if (stack_[static_cast<size_t>(i)] == screen) {
            return i;
        }
    }
    return -1;
}

int32_t CMenuManager::Open(IMenuScreen* screen) {
    if (count_ == 0) {
        PauseGameForMenu();
    }
    if (const int32_t index = IndexOf(screen); index >= 0) {
        return index;
    }
    if (!transition_) {
        return Push(screen);
    }
    // The screen is not on the stack yet: RunTransition pushes it when the animation ends. Until
    // then IsOpen already answers 1, and the 0 returned here is not a stack index.
    pending_ = screen;
    StartTransition(count_ == 0 ? kOpenFirstAnimation : kOpenOverAnimation);
    return 0;
}

IMenuScreen* CMenuManager::Close() {
    // Popping first makes count_ the number of screens left, which picks the animation: closing
    // the only screen plays kCloseLastAnimation.
    IMenuScreen* popped = Pop();
    if (transition_) {
        StartTransition(count_ == 0 ? kCloseLastAnimation : kCloseAnimation);
    }
    if (count_ == 0) {
        // The game resumes at once, while the closing animation may still be playing over it.
        ResumeGameAfterMenu();
    }
    return popped;
}

void CMenuManager::CloseAll() {
    const int32_t count = count_;
    for (int32_t i = 0; i < count; ++i) {
        // Every stacked screen is told, from the bottom up, not just the one that had the focus.
        stack_[static_cast<size_t>(i)]->Receive(this, ScreenFocusLostMessage, 0, 0);
    }
    count_ = 0;
    running_ = false;
    ResumeGameAfterMenu();
}

void CMenuManager::Dismiss(IMenuScreen* screen) {
    // Also cancels the screen if it is still pending.
    Remove(screen);
    // A screen that goes away must not stay the overlay.
    if (overlay_ == screen) {
        overlay_ = nullptr;
    }
    if (count_ == 0) {
        running_ = false;
        ResumeGameAfterMenu();
    }
}

int32_t CMenuManager::IsOpen(IMenuScreen* screen) {
    return IndexOf(screen) >= 0 || (pending_ && pending_ == screen) ? 1 : 0;
}

int32_t CMenuManager::Replace(IMenuScreen* oldScreen, IMenuScreen* newScreen) {
    if (const int32_t index = IndexOf(oldScreen); index >= 0) {
        // Only the pointer changes: neither screen gets a pushed or focus message, and the
        // position in the stack stays the same.
        stack_[static_cast<size_t>(index)] = newScreen;
        return 1;
    }
    if (pending_ && pending_ == oldScreen) {
        pending_ = newScreen;
        return 1;
    }
    return 0;
}

int32_t CMenuManager::IsTop(IMenuScreen* screen) {
    return count_ > 0 && Top() == screen ? 1 : 0;
}

void CMenuManager::SetOverlay(IMenuScreen* screen) {
    // Clearing the overlay resumes the game only if no screen is left under it. Setting one does
    // not pause here; Render2D does that when it draws.
    if (!screen && count_ == 0) {
        ResumeGameAfterMenu();
    }
    overlay_ = screen;
}

int32_t CMenuManager::Push(IMenuScreen* screen) {
    if (const int32_t index = IndexOf(screen); index >= 0) {
        return index;
    }
    // Tested before any message goes out, so a full stack leaves all screens as they were.
    if (static_cast<size_t>(count_) >= kStackCapacity) {
        Trace("CMenuManager::Push: the screen stack is full\n");
        return -1;
    }
    // The new screen hears that it was pushed before it is on the stack. Then the old top loses
    // the focus, and last the new one gains it.
    screen->Receive(this, ScreenPushedMessage, 0, 0);
    stack_[static_cast<size_t>(count_)] = screen;
    ++count_;
    if (count_ >= 2) {
        // count_ already includes the new screen, so the former top is two below it.
        stack_[static_cast<size_t>(count_ - 2)]->Receive(this, ScreenFocusLostMessage, 0, 0);
    }
    return static_cast<int32_t>(screen->Receive(this, ScreenFocusGainedMessage, 0, 0));
}

int32_t CMenuManager::Remove(IMenuScreen* screen) {
    for (int32_t i = 0; i < count_; ++i) {
        if (stack_[static_cast<size_t>(i)] != screen) {
            continue;
        }
        // Taken before the shift and the new count, after which i no longer shows whether the
        // screen was on top.
        const bool wasTop = i == count_ - 1;
        // Closes the gap and keeps the order. Removing B from A, B, C moves C to index 1; C stays
        // on top, so no focus message is sent.
        for (int32_t j = i; j + 1 < count_; ++j) {
            stack_[static_cast<size_t>(j)] = stack_[static_cast<size_t>(j + 1)];
        }
        --count_;
        if (wasTop) {
            screen->Receive(this, ScreenFocusLostMessage, 0, 0);
            if (count_ > 0) {
                Top()->Receive(this, ScreenFocusGainedMessage, 0, 0);
            }
        }
    }
    if (pending_ == screen) {
        // A running animation still plays to its end, but then has nothing to push.
        pending_ = nullptr;
    }
    return count_;
}

IMenuScreen* CMenuManager::Pop() {
    if (count_ == 0) {
        return nullptr;
    }
    IMenuScreen* old = Top();
    // Lowered before the message, so a screen that asks the manager while losing the focus finds
    // itself off the stack.
    --count_;
    old->Receive(this, ScreenFocusLostMessage, 0, 0);
    if (count_ > 0) {
        Top()->Receive(this, ScreenFocusGainedMessage, 0, 0);
    }
    return old;
}

void CMenuManager::Render2D() {
    if (overlay_) {
        // Repeated each frame, so the game stays paused under an overlay even if something resumed
        // it meanwhile.
        PauseGameForMenu();
        overlay_->Draw();
        return;
    }
    // The top screen is not drawn while an animation runs; it comes back when running_ clears.
    if (count_ > 0 && !running_) {
        Top()->Draw();
    }
    // With screens open, the transition character is drawn between transitions too, in its idle
    // animation. With an empty stack it shows only while an animation runs.
    if (!transition_ || (!running_ && count_ == 0)) {
        return;
    }
    RunTransition();
}

void CMenuManager::RunTransition() {
    // An animation without a positive length could never wrap: it ends at its first frame.
    const bool playable = transitionLength_ > 0.0f && std::isfinite(transitionLength_);
    if (playable && menuClock_) {
        // Uses the menu clock because the game clock is stopped while a menu is open.
        ramp_.Advance(static_cast<float>(menuClock_->GetDeltaSeconds()));
    }
    if (system3d_) {
        if (I3DCamera* camera = system3d_->GetCamera()) {
            // Moves the character to the camera's position each frame, so it follows the camera.
            const ObjectTransform placement = *camera->GetPosition();
            transition_->PoseAtPlacement(placement);
        }
    }
    transition_->DrawParts();
    // Reached at the end of an opening or closing animation and also each time the idle one runs
    // out; the reset below then starts idle again, which makes it loop.
    if (ramp_.HasOverflowed() || !playable) {
        if (pending_) {
            // A screen pushed on an empty stack (the others closed meanwhile) pauses the game again.
            if (count_ == 0) {
                PauseGameForMenu();
            }
            // pending_ stays set during the push, so pad messages arriving meanwhile are still
            // held back.
            Push(pending_);
        }
        pending_ = nullptr;
        running_ = false;
        transition_->SetCurrentSet(kIdleAnimation);
        transitionLength_ = transition_->GetDuration();
        ramp_.Init(transitionLength_, 0.0f);
    }
    // Set after DrawParts, so the new phase shows at the next draw.
    transition_->SetPhase(ramp_.GetPhase());
}
