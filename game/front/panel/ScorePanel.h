#pragma once

#include "core/component/ServerRegistration.h"
#include "core/resource/ResourceObject.h"
#include "core/scope/ScopeManager.h"
#include "devices/sound/SoundInstance.h"
#include "game/front/panel/PanelDrawing.h"
#include "game/world/actor/ActorManagerClientInfo.h"
#include "game/world/message/ScorePanelInterface.h"

#include <array>
#include <cstdint>
#include <string>

class IRVControllerEngine;
class IRVGameStateHandler;
class IRVTimer;
class ISprite;

// The heads-up display of the ordinary levels (class id 10804) and the keeper of the player's score, health
// and lives: a health gauge with extra-health pips and the lives in the bottom left corner, the play time
// and the score in the bottom right. It draws only while its scene is active and the game clock runs, and
// keeps its score in checkpoints.
class CScorePanel final : public IRVScorePanel, public CResourceObject {
public:
    // Extra-health pips: one per health point above 6, at most six.
    static constexpr int32_t kBaseHealth = 6;
    static constexpr int32_t kPipSlots = 6;
    static constexpr float kStartSlideOffset = 489.0f;

    // Null with the reason when the record does not fit the image.
    static CScorePanel* Build(const ResourceConstruction& construction, std::string& error);

    CScorePanel(ByteView record, uint32_t key);

    // Resolves the font, sprites and sounds, creates the text, registers with the actor and scope managers
    // and takes the lives for the difficulty.
    void Link(const ResourceConstruction& construction) override;
    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    void AddScore(int32_t amount) override;
    int32_t GetScore() override { return score_; }
    float GetPlayTime() override { return playTime_; }
    void AddHealth(int32_t amount) override;
    void AddLives(int32_t count) override;
    int32_t GetLives() override { return lives_; }
    int32_t TakeDamage(int32_t amount) override;
    int32_t LoseLives(int32_t count) override;

    // Full health, score 0, the lives shown as they are, every used pip full; the shown lives blink for 5
    // seconds once a life has been lost.
    void ResetPanel();

    int32_t GetHealth() const { return health_; }
    int32_t GetDisplayedLives() const { return displayedLives_; }
    float GetPip(int32_t index) const { return pips_[static_cast<size_t>(index)]; }
    float GetVibrationTime() const { return vibrationTime_; }
    float GetHealthWarningPhase() const { return healthWarning_; }
    float GetSlideOffset() const { return slideOffset_; }

private:
    int32_t MaxHealth() const;
    int32_t UsedPips() const;
    void Frame(float seconds);
    void DrawGauge(float seconds);
    void DrawPips(float seconds);
    void DrawLives(float seconds);

    uint32_t key_;
    uint32_t fontReference_;
    float healthWarning_;
    float vibrationTime_;
    float scorePulse_;
    float clock_;
    uint32_t livesIconReference_;
    uint32_t healthSpriteReference_;
    uint32_t scoreIconReference_;
    uint32_t clockIconReference_;
    std::array<uint32_t, 3> soundReferences_;

    CActorManagerClientInfo clientInfo_;
    CPanelText text_;
    int32_t lives_ = 0;
    int32_t health_ = 0;
    int32_t score_ = 0;
    float playTime_ = 0.0f;
    float slideOffset_ = kStartSlideOffset;
    float livesPulse_ = 0.0f;
    float livesBlink_ = 0.0f;
    int32_t displayedLives_ = 0;
    bool noLifeLost_ = true;
    std::array<float, kPipSlots> pips_{};
    ISprite* livesIcon_ = nullptr;
    ISprite* healthSprite_ = nullptr;
    ISprite* scoreIcon_ = nullptr;
    ISprite* clockIcon_ = nullptr;
    IRVControllerEngine* controller_ = nullptr;
    IRVGameStateHandler* gameState_ = nullptr;
    IRVTimer* gameClock_ = nullptr;
    // Score, health and life sounds.
    std::array<CSoundInstance, 3> sounds_;
    bool running_ = false;
    ServerRegistration<IRVScopeManager> scopes_;
};
