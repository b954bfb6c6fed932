#pragma once

#include <cstdint>

class IRVLocation;
class IRVStreamReceiver;

inline constexpr uint32_t kStreamWindowSectors = 16;
inline constexpr uint32_t kSectorsPerUpdate = 6;

// A device that streams a location sector by sector to a receiver, which pulls the bytes it wants out of the
// sector being delivered.
class IRVStreamDevice {
public:
    virtual ~IRVStreamDevice() = default;
    // Starts streaming the location from the sector holding byteOffset.
    virtual void StartStream(IRVLocation* location, IRVStreamReceiver* receiver, uint32_t byteOffset) = 0;
    virtual void Stop() = 0;
    virtual void Finish() = 0;
    // Nonzero while a stream runs.
    virtual int32_t IsBusy() = 0;
    // 1 when no stream runs, else 0.
    virtual int32_t IsIdle() = 0;
    // Delivers the sectors of one frame.
    virtual void Update() = 0;
    // Copies words 32-bit words of the sector being delivered, from the read position on; gives the new read
    // position in bytes.
    virtual uint32_t Read(void* destination, uint32_t words) = 0;
};

// Takes the sectors of a stream.
class IRVStreamReceiver {
public:
    virtual ~IRVStreamReceiver() = default;
    // One sector is being delivered; the receiver reads at most budget bytes of it through the stream's Read.
    virtual int32_t OnData(IRVStreamDevice* stream, uint32_t budget, uint32_t reserved) = 0;
    // The stream stopped or finished.
    virtual void Abort(IRVStreamDevice* stream) = 0;
};
