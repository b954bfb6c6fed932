#pragma once

#include "game/world/race/AbstractSled.h"

// A sled driven by the program (class id 10701): it steers along its own racing line, ties its pace to a
// rival sled so that the race stays close, and starts the race with a boost that depends on the difficulty
// and its racer index.
class CAISled final : public CAbstractSled {
public:
    static constexpr uint32_t kPartBits = 8;

    // Null with the reason when the record fails the sled checks.
    static CAISled* Build(const ResourceConstruction& construction, std::string& error);

    CAISled(ByteView record, uint32_t key, const Characters& characters);

    void Link(const ResourceConstruction& construction) override;
    // The base's handling, then the driving decision on each update; answers 0 to every message, so the sled
    // takes no part in checkpoints.
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    uint32_t GetPartBits() override { return kPartBits; }

    // The driving decision's last steering input and target speed.
    int32_t GetSteerInput() const { return steer_; }
    float GetTargetSpeed() const { return targetSpeed_; }
    float GetPaceFactor() const;

private:
    void Drive();

    uint32_t racingLineReference_;
    uint32_t rivalReference_;
    const SplinePath* racingLine_ = nullptr;
    CSnapTracker lineTracker_;
    CAbstractSled* rival_ = nullptr;
    int32_t steer_ = 0;
    float targetSpeed_ = 0.0f;
};
