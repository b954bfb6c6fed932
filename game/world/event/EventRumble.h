#pragma once

#include "core/component/AbsClient.h"
#include "core/resource/ResourceObject.h"

#include <string>

class IRVControllerEngine;

// Rumbles the pad for a stored time (class id 10210): the fire starts it, ticks count it down, the stop
// message ends it.
class CEventRumble final : public CAbsClient, public CResourceObject {
public:
    static CEventRumble* Build(const ResourceConstruction& construction, std::string& error);

    explicit CEventRumble(float duration) : duration_(duration) {}

    // Takes the controller engine of the device control.
    void Link(const ResourceConstruction& construction) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    float GetRemaining() const { return remaining_; }

private:
    void Vibrate(uint8_t strength);

    float duration_;
    float remaining_ = 0.0f;
    IRVControllerEngine* engine_ = nullptr;
};
