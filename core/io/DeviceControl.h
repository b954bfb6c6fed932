#pragma once

#include "core/component/AbsClient.h"
#include "core/io/Devices.h"
#include "core/io/StreamDevice.h"

#include <memory>

class IRVLocation;
class CPcStream;

class IRVDeviceControl : public IRVComponentServer {
public:
    virtual IRVStreamDevice* GetStreamDevice() = 0;
    // The stream device that runs a stream, or null.
    virtual IRVStreamDevice* GetActiveStream() = 0;
    virtual void SetActiveStream(IRVStreamDevice* stream) = 0;
    // Clears the active stream, whatever stream is given.
    virtual void ReleaseActiveStream(IRVStreamDevice* stream) = 0;
    virtual IRVHighLevelController* GetHighLevelController() = 0;
    virtual IMemoryCard* GetMemoryCard() = 0;
    virtual IRVLocation* OpenLocation(const char* name) = 0;
    virtual void CloseLocation(IRVLocation* location) = 0;
    // A new movie streamer, owned by the caller until DestroyMovieStreamer; null when there is none.
    virtual IRVStreamDevice* CreateMovieStreamer() = 0;
    virtual void DestroyMovieStreamer(IRVStreamDevice* streamer) = 0;
    virtual IRVControllerEngine* GetControllerEngine() = 0;
};

// The component of the IO library (DeviceControlId, init priority 2): owns the devices and the sector stream
// and records which stream device has the stream. On SystemStartMessage it creates the memory card, starts
// the controller engine, creates the high-level controller and the sector stream, and registers with the
// system server, whose UpdateMessage then drives the stream.
class CRVDeviceControl final : public IRVDeviceControl {
public:
    // The devices come from the provider (none without one); the controller engine is created at once.
    explicit CRVDeviceControl(IRVDeviceProvider* devices);
    // Deletes the stream device and the high-level controller, then the controller engine and memory card.
    ~CRVDeviceControl() override;
    CRVDeviceControl(const CRVDeviceControl&) = delete;
    CRVDeviceControl& operator=(const CRVDeviceControl&) = delete;

    // The process-wide instance; the first call creates it with the provider set then. Deleting the instance
    // (as ShutdownComponents does) clears it, so the next call creates a fresh one.
    static CRVDeviceControl* GetInstance();
    static void SetDeviceProvider(IRVDeviceProvider* devices);

    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    // The priority is ignored: clients are called in registration order.
    int32_t Register(IRVClient* client, int32_t priority) override;
    int32_t Unregister(IRVClient* client) override;
    uintptr_t Broadcast(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    IRVStreamDevice* GetStreamDevice() override;
    IRVStreamDevice* GetActiveStream() override { return activeStream_; }
    void SetActiveStream(IRVStreamDevice* stream) override { activeStream_ = stream; }
    void ReleaseActiveStream(IRVStreamDevice*) override { activeStream_ = nullptr; }
    IRVHighLevelController* GetHighLevelController() override { return highLevelController_.get(); }
    IMemoryCard* GetMemoryCard() override { return memoryCard_.get(); }
    IRVLocation* OpenLocation(const char* name) override;
    void CloseLocation(IRVLocation* location) override;
    IRVStreamDevice* CreateMovieStreamer() override;
    void DestroyMovieStreamer(IRVStreamDevice* streamer) override { delete streamer; }
    IRVControllerEngine* GetControllerEngine() override { return controllerEngine_.get(); }

private:
    void Start();

    IRVDeviceProvider* devices_;
    std::unique_ptr<IMemoryCard> memoryCard_;
    std::unique_ptr<IRVControllerEngine> controllerEngine_;
    std::unique_ptr<IRVHighLevelController> highLevelController_;
    std::unique_ptr<CPcStream> stream_;
    IRVStreamDevice* activeStream_ = nullptr;
    CAbsComponentServer clients_;
};
