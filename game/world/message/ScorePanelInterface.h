#pragma once

#include "core/component/Interfaces.h"

#include <cstdint>

// The heads-up panel that keeps the player's score, health and lives (the game front end implements it).
// Holders reach it through a reference in their level data: it answers no interface query.
class IRVScorePanel : public IRVClient {
public:
    virtual void AddScore(int32_t amount) = 0;
    virtual int32_t GetScore() = 0;
    virtual float GetPlayTime() = 0;
    virtual void AddHealth(int32_t amount) = 0;
    virtual void AddLives(int32_t count) = 0;
    virtual int32_t GetLives() = 0;
    // Nonzero when the health reached 0.
    virtual int32_t TakeDamage(int32_t amount) = 0;
    // Nonzero when no life is left.
    virtual int32_t LoseLives(int32_t count) = 0;
};
