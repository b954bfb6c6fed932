/*
 * Answers the device control's requests with newly made controller objects, which the caller then
 * owns, and with null for the devices a test does without.
 */
#pragma once

#include "core/io/Devices.h"
#include "devices/input/ControllerEngine.h"
#include "devices/input/HighLevelController.h"
#include "platform/input/InputSystem.h"
#include "platform/window/WindowSystem.h"

#include <memory>

// Provides the input devices of the device control; there is no memory card and no movie streamer.
class InputDeviceProvider final : public IRVDeviceProvider {
public:
    InputDeviceProvider(platform::InputSystem& input, platform::WindowSystem& windows)
        : input_(input), windows_(windows) {}

    std::unique_ptr<IRVControllerEngine> CreateControllerEngine() override {
        return std::make_unique<CControllerEngine>(input_, windows_);
    }
    std::unique_ptr<IMemoryCard> CreateMemoryCard() override { return nullptr; }
    std::unique_ptr<IRVHighLevelController> CreateHighLevelController() override {
        return std::make_unique<CRVHighLevelController>();
    }
    std::unique_ptr<IRVStreamDevice> CreateMovieStreamer() override { return nullptr; }

private:
    // Held by reference, not owned: both systems must outlive the provider, since
    // CreateControllerEngine passes them on whenever it is called.
    platform::InputSystem& input_;
    platform::WindowSystem& windows_;
};
