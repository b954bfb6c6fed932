#pragma once

#include "core/component/AbsClient.h"

#include <functional>
#include <string>
#include <vector>

// A client that writes its name to a shared log for every message it receives, then runs an optional action.
class RecordingClient : public CAbsClient {
public:
    RecordingClient(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}

    uintptr_t Receive(IRVUnknown*, uint32_t message, uintptr_t, uintptr_t) override {
        log_.push_back(name_);
        if (onReceive) {
            onReceive(message);
        }
        return answer;
    }

    std::function<void(uint32_t message)> onReceive;
    uintptr_t answer = 0;

private:
    std::vector<std::string>& log_;
    std::string name_;
};
