#pragma once

#include "core/io/Devices.h"

namespace platform {
class InputSystem;
class WindowSystem;
} // namespace platform

// The devices of the programs' device control: the controller engine and high-level controller over the
// input system, the save file, and movie streamers.
class ProgramDevices final : public IRVDeviceProvider {
public:
    ProgramDevices(platform::InputSystem& input, platform::WindowSystem& windows)
        : input_(input), windows_(windows) {}

    std::unique_ptr<IRVControllerEngine> CreateControllerEngine() override;
    std::unique_ptr<IMemoryCard> CreateMemoryCard() override;
    std::unique_ptr<IRVHighLevelController> CreateHighLevelController() override;
    std::unique_ptr<IRVStreamDevice> CreateMovieStreamer() override;

private:
    platform::InputSystem& input_;
    platform::WindowSystem& windows_;
};
