#pragma once

#include "core/component/Interfaces.h"
#include "game/world/state/SaveRecords.h"

#include <cstdint>

// The game-wide state that outlives scenes. The game front end implements it; the game world reaches it
// through this interface. The records that come in from outside (a loaded "save.sav") are validated on the
// way in, so the difficulty always indexes the per-difficulty tables.
class IRVGameStateHandler : public IRVClient {
public:
    virtual void Reset(uint16_t difficulty) = 0;
    virtual void SetProgress(const ProgressRecord* record) = 0;
    virtual ProgressRecord* GetProgress(ProgressRecord* out) = 0;
    virtual void SetDifficulty(uint16_t difficulty) = 0;
    virtual int32_t GetDifficulty() = 0;
    virtual int32_t GetMaxHealth() = 0;
    virtual void SetResumeFlag(uint8_t flag) = 0;
    virtual uint8_t GetResumeFlag() = 0;
    virtual void SetLanguage(int32_t language) = 0;
    virtual int32_t GetLanguage() = 0;
    virtual void SetLanguageChosen(int32_t chosen) = 0;
    virtual int32_t GetLanguageChosen() = 0;
    virtual void SetSaveRecord(SaveRecord record) = 0;
    // The place taken, 1 to 3, or 0 when the time made none.
    virtual int32_t InsertBestTime(uint32_t level, int32_t difficulty, float seconds, int32_t percent) = 0;
    virtual SaveRecord* GetSaveRecord() = 0;
    // Stores the value only when it is below 10; returns its argument.
    virtual uint32_t SetLevelIndex(uint32_t index) = 0;
    virtual int32_t GetLevelIndex() = 0;
    virtual void SetLevelSetCompleteFlag(int32_t flag) = 0;
    virtual int32_t GetLevelSetCompleteFlag() = 0;
};
