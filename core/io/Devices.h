#pragma once

#include <memory>

class IRVStreamDevice;

// The devices of the device control that the input, memory-card and movie libraries provide. The program
// hands their provider to the device control.

// The controller engine: polls the input devices into the pad state.
class IRVControllerEngine {
public:
    virtual ~IRVControllerEngine() = default;
    virtual void Init() = 0;
};

// The high-level pad controller: turns pad changes into pad messages.
class IRVHighLevelController {
public:
    virtual ~IRVHighLevelController() = default;
};

// The memory card: the save image.
class IMemoryCard {
public:
    virtual ~IMemoryCard() = default;
};

class IRVDeviceProvider {
public:
    virtual ~IRVDeviceProvider() = default;
    // Called when the device control is created; the engine registers with the system server here.
    virtual std::unique_ptr<IRVControllerEngine> CreateControllerEngine() = 0;
    virtual std::unique_ptr<IMemoryCard> CreateMemoryCard() = 0;
    virtual std::unique_ptr<IRVHighLevelController> CreateHighLevelController() = 0;
    // A new movie streamer, or null.
    virtual std::unique_ptr<IRVStreamDevice> CreateMovieStreamer() = 0;
};
