#pragma once

#include "core/component/ServerRegistration.h"
#include "core/resource/ResourceObject.h"
#include "core/scope/ScopeManager.h"
#include "devices/sound/SoundInstance.h"
#include "game/front/panel/PanelDrawing.h"
#include "game/world/actor/ActorManagerClientInfo.h"
#include "game/world/message/ScorePanelInterface.h"
#include "game/world/race/RacePanel.h"

#include <array>
#include <cstdint>
#include <string>

class IRVTimer;
class ISprite;

// The heads-up display and referee of the sled races (class id 10814): the player's lap out of 3, the four
// racers' portraits in race order with a marker beside each that has finished, the race time and the score.
// It ends the race when the player finishes (won when no opponent finished before) or when three opponents
// have finished, and 3 seconds later tells its result target, or sends the scene controller two scenes on
// when the player came last. Of the score panel's operations it keeps the score and the race time; it has no
// health or lives, so those four operations change and report nothing.
class CScorePanelRace final : public IRVScorePanel, public IRacePanel, public CResourceObject {
public:
    static constexpr int32_t kRacers = 4;
    static constexpr int32_t kLaps = 3;
    static constexpr float kStartRaceTime = -5.0f;
    static constexpr float kResultDelay = 3.0f;

    // Null with the reason when the record does not fit the image.
    static CScorePanelRace* Build(const ResourceConstruction& construction, std::string& error);

    explicit CScorePanelRace(ByteView record);

    void Link(const ResourceConstruction& construction) override;
    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    void AddScore(int32_t amount) override;
    int32_t GetScore() override { return score_; }
    // The race time, negative before the start.
    float GetPlayTime() override { return raceTime_; }
    void AddHealth(int32_t) override {}
    void AddLives(int32_t) override {}
    int32_t GetLives() override { return 0; }
    int32_t TakeDamage(int32_t) override { return 0; }
    int32_t LoseLives(int32_t) override { return 0; }

    // Racer 0 is the player; a racer outside 0..3 is refused with a trace.
    void SetRacerProgress(int32_t racer, float progress) override;

    // Race time -5 s, score 0, the race not over and not decided, the result 3 seconds after the end.
    void ResetRace();

    bool IsRaceOver() const { return raceOver_; }
    bool HasPlayerWon() const { return playerWon_; }
    bool HasOpponentFinished() const { return opponentFinished_; }
    // The player's lap, 1 to 3.
    int32_t GetPlayerLap() const;
    // The racer at a place of the race order, leader first.
    int32_t GetRacerAt(int32_t place) const { return order_[static_cast<size_t>(place)]; }
    float GetRowPosition(int32_t racer) const { return racers_[static_cast<size_t>(racer)].row; }

private:
    struct Racer {
        float progress = 0.0f;
        float target = 0.0f;
        float row = 0.0f;
    };

    bool HasFinished(int32_t racer) const;
    void Frame(float seconds);
    void SendResult();
    void SortOrder();
    void DrawRows(float seconds);

    uint32_t fontReference_;
    float scorePulse_;
    float clock_;
    uint32_t scoreIconReference_;
    uint32_t clockIconReference_;
    std::array<uint32_t, kRacers> portraitReferences_;
    uint32_t finishMarkerReference_;
    uint32_t lapIconReference_;
    uint32_t resultTargetReference_;
    uint32_t sceneControllerReference_;
    // Final-lap, winning and score sounds.
    std::array<uint32_t, 3> soundReferences_;

    CActorManagerClientInfo clientInfo_;
    CPanelText text_;
    int32_t score_ = 0;
    float raceTime_ = kStartRaceTime;
    float slideOffset_ = 0.0f;
    ISprite* scoreIcon_ = nullptr;
    ISprite* clockIcon_ = nullptr;
    std::array<ISprite*, kRacers> portraits_{};
    ISprite* finishMarker_ = nullptr;
    ISprite* lapIcon_ = nullptr;
    std::array<Racer, kRacers> racers_;
    std::array<int32_t, kRacers> order_ = {3, 2, 1, 0};
    IRVClient* resultTarget_ = nullptr;
    IRVClient* sceneController_ = nullptr;
    bool raceOver_ = false;
    bool opponentFinished_ = false;
    bool playerWon_ = false;
    float resultDelay_ = kResultDelay;
    std::array<CSoundInstance, 3> sounds_;
    bool running_ = false;
    IRVTimer* gameClock_ = nullptr;
    ServerRegistration<IRVScopeManager> scopes_;
};
