#pragma once

#include "core/app/SFXManagerInterface.h"
#include "core/component/AbsClient.h"
#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/timer/TimerInterface.h"
#include "tests/support/EngineHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using ShellLog = std::vector<std::string>;

inline std::string FrameMessageName(uint32_t message) {
    switch (message) {
    case FrameTickMessage:
        return "tick";
    case UpdateMessage:
        return "update";
    case DrawMessage:
        return "draw";
    case RenderMessage:
        return "render";
    default:
        return "other";
    }
}

// A table component that logs "start NAME" on SystemStartMessage, "NAME tick" (update, draw, render) for
// the frame messages and "delete NAME" when it is destroyed. A joining probe registers with the system
// server when it starts and leaves it when destroyed.
class ShellProbe : public CAbsClient {
public:
    ShellProbe(ShellLog& log, std::string name, bool joins)
        : log_(log), name_(std::move(name)), joins_(joins) {}
    ~ShellProbe() override {
        if (joined_) {
            if (auto* server = GetInterfaceAs<IRVComponentServer>(SystemServerId, IRVComponentServerId)) {
                server->Unregister(this);
            }
        }
        log_.push_back("delete " + name_);
    }

    uintptr_t Receive(IRVUnknown*, uint32_t message, uintptr_t, uintptr_t) override {
        if (message == SystemStartMessage) {
            log_.push_back("start " + name_);
            if (joins_) {
                auto* server = GetInterfaceAs<IRVComponentServer>(SystemServerId, IRVComponentServerId);
                joined_ = server && server->Register(this, 0);
            }
        } else {
            log_.push_back(name_ + " " + FrameMessageName(message));
        }
        if (onReceive) {
            onReceive(message);
        }
        return 0;
    }

    std::function<void(uint32_t message)> onReceive;

private:
    ShellLog& log_;
    std::string name_;
    bool joins_;
    bool joined_ = false;
};

// Stands in for the sound-effects manager: logs "sfx init" and keeps every group volume scale set.
class FakeSFXManager : public IRVSFXManager {
public:
    FakeSFXManager(ShellLog& log, std::vector<std::pair<int16_t, float>>& scales)
        : log_(log), scales_(scales) {}

    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVSFXManager*>(this),
                               {IRVUnknownId, IRVClientId, IRVSFXManagerId});
    }
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    void Init() override { log_.push_back("sfx init"); }
    void SetGroupVolumeScale(int16_t group, float scale) override { scales_.emplace_back(group, scale); }

private:
    ShellLog& log_;
    std::vector<std::pair<int16_t, float>>& scales_;
};

// A fresh engine per test. The log and the scales outlive the engine, whose teardown still writes to them.
class ShellTest : public ::testing::Test {
protected:
    ShellProbe* AddProbe(const std::string& name, uint8_t priority, bool joins = true) {
        auto* probe = new ShellProbe(log, name, joins);
        RegisterComponent(0x3F000000u + static_cast<uint32_t>(GetComponentCount()), probe, priority);
        return probe;
    }
    void AddSoundManager() { RegisterComponent(SFXManagerId, new FakeSFXManager(log, scales), 5); }
    void StartEngine() { ASSERT_EQ(engine.Start(), std::nullopt); }
    static IRVTimer* GameClock() { return GetInterfaceAs<IRVTimer>(GameTimerId, IRVTimerId); }
    void PostTrackEnded() { engine.Window().PostAppEvent(platform::kMusicTrackEnded); }
    // The log from the first entry that equals from.
    ShellLog LogFrom(const std::string& from) const {
        auto first = std::find(log.begin(), log.end(), from);
        return ShellLog(first, log.end());
    }

    ShellLog log;
    std::vector<std::pair<int16_t, float>> scales;
    EngineHarness engine;
};
