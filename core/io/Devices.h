#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

class IRVClient;
class IRVStreamDevice;

// The devices of the device control that the input, memory-card and movie libraries provide. The program
// hands their provider to the device control.

// The controller engine: polls the input devices into the pad state.
class IRVControllerEngine {
public:
    virtual ~IRVControllerEngine() = default;
    virtual void Init() = 0;
    // The pad buttons of this frame.
    virtual uint32_t GetButtons() = 0;
    // The four analog bytes (the first is x; 128 is the centre).
    virtual const uint8_t* GetAnalog() = 0;
    virtual void SetVibration(uint8_t left, uint8_t right, uint8_t extra) = 0;
    virtual uint32_t GetVibrationEnabled() = 0;
    virtual void SetVibrationEnabled(uint32_t enabled) = 0;
    virtual int32_t IsVibrating() = 0;
};

// The high-level pad controller: turns pad changes into pad messages.
class IRVHighLevelController {
public:
    virtual ~IRVHighLevelController() = default;
    // Adds an entry for the client with the event classes of the mask; 0 when refused.
    virtual int32_t Register(IRVClient* client, const uint32_t* mask) = 0;
    // Removes every entry of the client.
    virtual int32_t Unregister(IRVClient* client) = 0;
};

// The memory card: the save image, read and written whole. The bodies given here are those of a card that
// holds nothing.
class IMemoryCard {
public:
    virtual ~IMemoryCard() = default;
    // Reads size bytes of the image into destination; the third argument is not used. Nonzero when the
    // whole image was read; otherwise destination holds the empty image (all zeros).
    virtual int32_t Read(uint8_t* destination, uint32_t size, void* reserved) {
        (void)reserved;
        std::fill_n(destination, size, uint8_t{0});
        return 0;
    }
    // Writes the image; nonzero when it is stored. A failed write keeps the image stored before.
    virtual int32_t Write(const uint8_t* source, uint32_t size) { return (void)source, (void)size, 0; }
    // The card check and the format of the console's card; nothing on this one.
    virtual void Reserved3() {}
    virtual void Reserved4() {}
    // The card's status: -1 busy, 0 ready after a successful operation, 2..8 a fault.
    virtual int32_t Reserved5(uint32_t reserved) { return (void)reserved, 0; }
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
