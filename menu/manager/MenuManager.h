#pragma once

#include "graphics/PhaseRamp.h"
#include "menu/manager/MenuInterfaces.h"

#include <array>
#include <cstddef>

class IRV2DSystem;
class IRV3DSystem;
class IRVComponentServer;
class IRVHighLevelController;
class IRVSFXManager;
class IRVTimer;

// The menu manager: the stack of at most ten open screens, the one overlay drawn alone, and the transition
// character played in front of the camera whenever a screen opens or closes. While a screen is open (or an
// overlay is set) the game clock is stopped and sound group 0 is silent; the menu clock keeps running.
//
// The top screen gets the pad buttons only while it is the screen drawn: not while a transition runs or an
// overlay is set.
class CMenuManager final : public IRVMenuManager {
public:
    static constexpr size_t kStackCapacity = 10;

    // Transition animations (character part sets).
    static constexpr int32_t kOpenFirstAnimation = 0;
    static constexpr int32_t kIdleAnimation = 1;
    static constexpr int32_t kOpenOverAnimation = 2;
    static constexpr int32_t kCloseAnimation = 3;
    static constexpr int32_t kCloseLastAnimation = 4;

    CMenuManager() = default;
    // Leaves the scope manager, the 2D system and the high-level controller.
    ~CMenuManager() override;
    CMenuManager(const CMenuManager&) = delete;
    CMenuManager& operator=(const CMenuManager&) = delete;

    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    int32_t Open(IMenuScreen* screen) override;
    IMenuScreen* Close() override;
    void CloseAll() override;
    void Dismiss(IMenuScreen* screen) override;
    int32_t IsOpen(IMenuScreen* screen) override;
    int32_t Replace(IMenuScreen* oldScreen, IMenuScreen* newScreen) override;
    int32_t IsTop(IMenuScreen* screen) override;
    IMenuScreen* GetOverlay() override { return overlay_; }
    void SetOverlay(IMenuScreen* screen) override;
    void SetTransition(ICharacter* character) override { transition_ = character; }
    IMenuScreen* GetPending() override { return pending_; }
    int32_t Push(IMenuScreen* screen) override;
    int32_t Remove(IMenuScreen* screen) override;
    IMenuScreen* Pop() override;

    int32_t GetCount() const { return count_; }
    bool IsTransitionRunning() const { return running_; }

private:
    // Registers with its message sources and takes its collaborators, once.
    void Start();
    void PauseGameForMenu();
    void ResumeGameAfterMenu();
    void StartTransition(int32_t animation);
    void Render2D();
    // Advances and draws the transition character; pushes the pending screen when the animation has ended.
    void RunTransition();
    int32_t IndexOf(IMenuScreen* screen) const;
    IMenuScreen* Top() const { return count_ > 0 ? stack_[static_cast<size_t>(count_ - 1)] : nullptr; }

    std::array<IMenuScreen*, kStackCapacity> stack_{};
    int32_t count_ = 0;
    ICharacter* transition_ = nullptr;
    CPhaseRamp ramp_;
    float transitionLength_ = 0.0f;
    IMenuScreen* pending_ = nullptr;
    bool running_ = false;
    IMenuScreen* overlay_ = nullptr;

    bool started_ = false;
    IRV2DSystem* system2d_ = nullptr;
    IRV3DSystem* system3d_ = nullptr;
    IRVHighLevelController* controller_ = nullptr;
    IRVComponentServer* scopes_ = nullptr;
    IRVTimer* gameClock_ = nullptr;
    IRVTimer* menuClock_ = nullptr;
    IRVSFXManager* sfx_ = nullptr;
};
