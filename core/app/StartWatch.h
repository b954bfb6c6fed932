#pragma once

#include "core/component/AbsClient.h"

#include <cstdint>
#include <string>

class IRVScopeManager;

// Watches the game's start: the root scope has to load, and the first scene, once created, has to become
// active within a bound of frames; else the start has failed and the program ends with a message.
class CStartWatch final : public CAbsClient {
public:
    static constexpr int32_t kFrameLimit = 3000;

    // Listens to the scope manager's broadcasts; without a scope manager there is nothing to watch.
    CStartWatch();
    ~CStartWatch() override;
    CStartWatch(const CStartWatch&) = delete;
    CStartWatch& operator=(const CStartWatch&) = delete;

    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    // Counts a frame; the message for the error box once the start has failed, else empty.
    std::string Frame();
    bool IsSettled() const { return !scopes_; }

private:
    void Stop();

    IRVScopeManager* scopes_ = nullptr;
    // Frames since the first scene was created.
    int32_t frames_ = 0;
    bool sceneCreated_ = false;
    bool rootFailed_ = false;
};
