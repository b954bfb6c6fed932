#pragma once

#include "game/world/state/GameStateHandlerInterface.h"

class IRVScopeManager;

// The holder of the chosen difficulty, the language, the level number, the resume flag and the two records.
// Values from outside are made safe on the way in: a difficulty outside 0..2 becomes 0, a best time that is
// not a finite non-negative number becomes an empty place, and the maximum health counts at most six
// collection bits (the score panel has six pips).
class CGameStateHandler final : public IRVGameStateHandler {
public:
    CGameStateHandler();
    ~CGameStateHandler() override;
    CGameStateHandler(const CGameStateHandler&) = delete;
    CGameStateHandler& operator=(const CGameStateHandler&) = delete;

    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    void Reset(uint16_t difficulty) override;
    void SetProgress(const ProgressRecord* record) override;
    ProgressRecord* GetProgress(ProgressRecord* out) override;
    void SetDifficulty(uint16_t difficulty) override;
    int32_t GetDifficulty() override { return progress_.difficulty; }
    int32_t GetMaxHealth() override { return progress_.maxHealth; }
    void SetResumeFlag(uint8_t flag) override { resumeFlag_ = flag; }
    uint8_t GetResumeFlag() override { return resumeFlag_; }
    void SetLanguage(int32_t language) override { language_ = language; }
    int32_t GetLanguage() override { return language_; }
    void SetLanguageChosen(int32_t chosen) override { languageChosen_ = chosen; }
    int32_t GetLanguageChosen() override { return languageChosen_; }
    void SetSaveRecord(SaveRecord record) override;
    int32_t InsertBestTime(uint32_t level, int32_t difficulty, float seconds, int32_t percent) override;
    SaveRecord* GetSaveRecord() override { return &save_; }
    uint32_t SetLevelIndex(uint32_t index) override;
    int32_t GetLevelIndex() override { return levelIndex_; }
    void SetLevelSetCompleteFlag(int32_t flag) override { levelSetCompleteFlag_ = flag; }
    int32_t GetLevelSetCompleteFlag() override { return levelSetCompleteFlag_; }

private:
    SaveRecord save_{};
    ProgressRecord progress_{};
    uint8_t resumeFlag_ = 0;
    int32_t language_ = -1;
    int32_t languageChosen_ = 0;
    int32_t levelIndex_ = -1;
    int32_t levelSetCompleteFlag_ = 0;
    IRVScopeManager* scopes_ = nullptr;
};
