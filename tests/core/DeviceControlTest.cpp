/*
 * Exercises CRVDeviceControl with fake devices handed out by a provider: when they are created and
 * started, how clients and the active stream are tracked, and how the single instance comes and
 * goes. The fakes append to one log owned by FakeDevices, so a test can compare the order of
 * events as a list of strings. They also write to that log from their destructors, so the provider
 * has to outlive the control that owns them.
 */
#include "core/io/DeviceControl.h"
#include "core/app/SystemServer.h"
#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "tests/core/FreshEngine.h"
#include "tests/core/RecordingClient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

class FakeEngine : public IRVControllerEngine {
public:
    explicit FakeEngine(Log& log) : log_(log) { log_.push_back("engine created"); }
    ~FakeEngine() override { log_.push_back("engine deleted"); }
    void Init() override { log_.push_back("engine init"); }
    uint32_t GetButtons() override { return 0; }
    const uint8_t* GetAnalog() override { return nullptr; }
    void SetVibration(uint8_t, uint8_t, uint8_t) override {}
    uint32_t GetVibrationEnabled() override { return 0; }
    void SetVibrationEnabled(uint32_t) override {}
    int32_t IsVibrating() override { return 0; }

private:
    Log& log_;
};

class FakeController : public IRVHighLevelController {
public:
    explicit FakeController(Log& log) : log_(log) { log_.push_back("controller created"); }
    ~FakeController() override { log_.push_back("controller deleted"); }
    int32_t Register(IRVClient*, const uint32_t*) override { return 1; }
    int32_t Unregister(IRVClient*) override { return 0; }

private:
    Log& log_;
};

// Logs its creation but not its destruction, so the teardown list checked further down has no card
// line.
class FakeCard : public IMemoryCard {
public:
    explicit FakeCard(Log& log) : log_(log) { log_.push_back("card created"); }

private:
    Log& log_;
};

class FakeMovie : public IRVStreamDevice {
public:
    explicit FakeMovie(Log& log) : log_(log) {}
    ~FakeMovie() override { log_.push_back("movie deleted"); }
    void StartStream(IRVLocation*, IRVStreamReceiver*, uint32_t) override {}
    void Stop() override {}
    void Finish() override {}
    int32_t IsBusy() override { return 0; }
    int32_t IsIdle() override { return 1; }
    void Update() override {}
    uint32_t Read(void*, uint32_t) override { return 0; }

private:
    Log& log_;
};

class FakeDevices : public IRVDeviceProvider {
public:
    std::unique_ptr<IRVControllerEngine> CreateControllerEngine() override {
        return std::make_unique<FakeEngine>(log);
    }
    std::unique_ptr<IMemoryCard> CreateMemoryCard() override { return std::make_unique<FakeCard>(log); }
    std::unique_ptr<IRVHighLevelController> CreateHighLevelController() override {
        return std::make_unique<FakeController>(log);
    }
    std::unique_ptr<IRVStreamDevice> CreateMovieStreamer() override {
        return std::make_unique<FakeMovie>(log);
    }

    Log log;
};

using DeviceControlTest = FreshEngine;

TEST_F(DeviceControlTest, AnswersItsInterfaces) {
    CRVDeviceControl control(nullptr);
    for (uint32_t id : {IRVDeviceControlId, IRVComponentServerId, IRVClientId, IRVUnknownId}) {
        void* out = nullptr;
        EXPECT_EQ(control.QueryInterface(id, &out), 1) << std::hex << id;
        EXPECT_NE(out, nullptr);
    }
    // Set to a non-null value so that the null check below proves a refused query clears the
    // pointer.
    void* out = &control;
    EXPECT_EQ(control.QueryInterface(IRVScopeManagerId, &out), 0);
    EXPECT_EQ(out, nullptr);
}

TEST_F(DeviceControlTest, StartsItsDevicesInOrderAndRegistersWithTheSystemServer) {
    CSystemServer server;
    // The control finds the server through the component table, so the server has to be in it
    // before the start message arrives.
    RegisterComponent(SystemServerId, &server, 0);
    FakeDevices devices;
    {
        CRVDeviceControl control(&devices);
        // The engine is already made by the constructor; the remaining devices and the sector
        // stream wait for the start message.
        EXPECT_EQ(devices.log, Log{"engine created"});
        EXPECT_EQ(control.GetStreamDevice(), nullptr);

        control.Receive(nullptr, SystemStartMessage, 0, 0);
        EXPECT_EQ(devices.log, (Log{"engine created", "card created", "engine init", "controller created"}));
        EXPECT_NE(control.GetStreamDevice(), nullptr);
        EXPECT_NE(control.GetMemoryCard(), nullptr);
        EXPECT_NE(control.GetHighLevelController(), nullptr);
        EXPECT_NE(control.GetControllerEngine(), nullptr);
        ASSERT_EQ(server.GetClientCount(), 1u);
        EXPECT_EQ(server.GetClient(0), &control);

        IRVStreamDevice* stream = control.GetStreamDevice();
        // A second start message must not replace the stream, which callers may already hold a
        // pointer to, nor add the control to the server twice.
        control.Receive(nullptr, SystemStartMessage, 0, 0);
        EXPECT_EQ(control.GetStreamDevice(), stream);
        EXPECT_EQ(server.GetClientCount(), 1u);
        devices.log.clear();
        // The server outlives this block and its client list holds the control's address, so the
        // entry is removed before the control is destroyed.
        server.Unregister(&control);
    }
    // Teardown runs opposite to creation: the high-level controller goes first, then the engine.
    EXPECT_EQ(devices.log, (Log{"controller deleted", "engine deleted"}));
}

// With a null provider the control still makes its own sector stream, while the device getters and
// CreateMovieStreamer answer null.
TEST_F(DeviceControlTest, WithoutDevicesOnlyTheStreamExists) {
    CRVDeviceControl control(nullptr);
    control.Receive(nullptr, SystemStartMessage, 0, 0);
    EXPECT_NE(control.GetStreamDevice(), nullptr);
    EXPECT_EQ(control.GetControllerEngine(), nullptr);
    EXPECT_EQ(control.GetHighLevelController(), nullptr);
    EXPECT_EQ(control.GetMemoryCard(), nullptr);
    EXPECT_EQ(control.CreateMovieStreamer(), nullptr);
}

TEST_F(DeviceControlTest, CallsClientsInRegistrationOrderWhateverTheirPriority) {
    CRVDeviceControl control(nullptr);
    Log log;
    RecordingClient first(log, "first");
    RecordingClient second(log, "second");
    EXPECT_EQ(control.Register(&first, 9), 1);
    EXPECT_EQ(control.Register(&second, -9), 1);
    // Null is accepted with 1, yet the broadcast below has to get past it: the log holds just the
    // two names.
    EXPECT_EQ(control.Register(nullptr, 0), 1);
    control.Broadcast(nullptr, 0x1234, 0, 0);
    EXPECT_EQ(log, (Log{"first", "second"}));

    EXPECT_EQ(control.Unregister(&first), 1);
    EXPECT_EQ(control.Unregister(&first), 0);
    log.clear();
    control.Broadcast(nullptr, 0x1234, 0, 0);
    EXPECT_EQ(log, Log{"second"});
}

TEST_F(DeviceControlTest, ReleasingTheActiveStreamClearsItWhateverStreamIsGiven) {
    FakeDevices devices;
    CRVDeviceControl control(&devices);
    control.Receive(nullptr, SystemStartMessage, 0, 0);
    IRVStreamDevice* movie = control.CreateMovieStreamer();
    ASSERT_NE(movie, nullptr);
    control.SetActiveStream(control.GetStreamDevice());
    EXPECT_EQ(control.GetActiveStream(), control.GetStreamDevice());
    // The sector stream is active, not the movie, yet the call still clears the active stream: the
    // argument does not matter.
    control.ReleaseActiveStream(movie);
    EXPECT_EQ(control.GetActiveStream(), nullptr);

    devices.log.clear();
    // Movie streamers are handed out as raw pointers and have to come back here to be deleted;
    // null is accepted and logs nothing.
    control.DestroyMovieStreamer(movie);
    control.DestroyMovieStreamer(nullptr);
    EXPECT_EQ(devices.log, Log{"movie deleted"});
}

TEST_F(DeviceControlTest, InstanceIsCreatedOnceAndClearedWhenDeleted) {
    FakeDevices devices;
    // Has to be set before the first GetInstance, since the engine is requested during
    // construction.
    CRVDeviceControl::SetDeviceProvider(&devices);
    CRVDeviceControl* instance = CRVDeviceControl::GetInstance();
    EXPECT_EQ(CRVDeviceControl::GetInstance(), instance);
    EXPECT_NE(instance->GetControllerEngine(), nullptr);

    RegisterComponent(DeviceControlId, instance, 2);
    EXPECT_EQ(GetInterface(DeviceControlId, IRVDeviceControlId), static_cast<IRVDeviceControl*>(instance));
    InitializeComponents();
    EXPECT_NE(instance->GetStreamDevice(), nullptr);
    // Deletes the registered instance, so the pointer must not be used from here on.
    ShutdownComponents();

    CRVDeviceControl::SetDeviceProvider(nullptr);
    CRVDeviceControl* fresh = CRVDeviceControl::GetInstance();
    // The new instance is recognised by its missing devices, not by its address, because an
    // allocator may hand out the freed address again.
    EXPECT_EQ(fresh->GetControllerEngine(), nullptr);
    EXPECT_EQ(fresh->GetStreamDevice(), nullptr);
    // This one was not registered, so no component shutdown deletes it.
    delete fresh;
}

} // namespace
