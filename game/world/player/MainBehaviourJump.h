#pragma once

#include "game/world/player/MainBehaviourFall.h"

#include <array>
#include <string>

// The jump (class id 10001): a fall that takes off at the speed that reaches the jump height, with a window
// of the flight in which cross asks for the second jump (the cross behaviour); outside it cross does
// nothing.
class CMainBehaviourJump final : public CMainBehaviourFall {
public:
    static constexpr float kTakeOffLift = 50.0f;
    // Stick magnitudes from this on take the moving clip.
    static constexpr float kMovingJump = 0.3f;

    static CMainBehaviourJump* Build(const ResourceConstruction& construction, std::string& error);

    explicit CMainBehaviourJump(ByteView record);

    // Derives the take-off speed, the flight time and the window from the height of the game's language.
    void Link(const ResourceConstruction& construction) override;
    void Enter(CMainActor* player) override;
    void Update(float seconds, int32_t ticks) override;
    void Leave() override;

    // Units per tick.
    float GetTakeOffSpeed() const { return takeOffSpeed_; }
    float GetFlightSeconds() const { return flightSeconds_; }
    uint32_t GetWindowStart() const { return windowStart_; }
    uint32_t GetWindowEnd() const { return windowEnd_; }

private:
    std::array<float, 3> heights_;
    int32_t windowStartPercent_;
    int32_t windowEndPercent_;
    int16_t standingClip_;
    int16_t movingClip_;
    float takeOffSpeed_ = 0.0f;
    float flightSeconds_ = 0.0f;
    uint32_t windowStart_ = 0;
    uint32_t windowEnd_ = 0;
    uint32_t ticksSinceTakeOff_ = 0;
    IMainBehaviour* savedCross_ = nullptr;
    bool secondJump_ = false;
};
