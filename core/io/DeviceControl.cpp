/*
 * Owns the IO devices and connects them to the engine's messages. The constructor creates the
 * controller engine, SystemStartMessage leads to Start for the rest, and UpdateMessage then
 * advances the stream. Clients that register here are kept in a separate server object, to which
 * Broadcast forwards.
 */
#include "core/io/DeviceControl.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/io/Location.h"
#include "core/io/PcStream.h"

namespace {

CRVDeviceControl* instance = nullptr;
IRVDeviceProvider* provider = nullptr;

} // namespace

CRVDeviceControl::CRVDeviceControl(IRVDeviceProvider* devices)
    : devices_(devices), controllerEngine_(devices ? devices->CreateControllerEngine() : nullptr) {}

CRVDeviceControl::~CRVDeviceControl() {
    // The stream was given a pointer to this object, so it goes first, while the other devices
    // still exist.
    stream_.reset();
    highLevelController_.reset();
    controllerEngine_.reset();
    // An object constructed directly, not through GetInstance, leaves the shared pointer alone.
    if (instance == this) {
        instance = nullptr;
    }
}

CRVDeviceControl* CRVDeviceControl::GetInstance() {
    if (!instance) {
        instance = new CRVDeviceControl(provider);
    }
    return instance;
}

void CRVDeviceControl::SetDeviceProvider(IRVDeviceProvider* devices) {
    provider = devices;
}

int32_t CRVDeviceControl::QueryInterface(uint32_t interfaceId, void** out) {
    return AnswerInterface(interfaceId, out, static_cast<IRVDeviceControl*>(this),
                           {IRVUnknownId, IRVClientId, IRVComponentServerId, IRVDeviceControlId});
}

uintptr_t CRVDeviceControl::Receive(IRVUnknown*, uint32_t message, uintptr_t, uintptr_t) {
    // stream_ doubles as the started flag: updates before the start do nothing, and a second start
    // message does not recreate the devices.
    if (message == UpdateMessage && stream_) {
        stream_->Update();
    } else if (message == SystemStartMessage && !stream_) {
        Start();
    }
    return 0;
}

void CRVDeviceControl::Start() {
    if (devices_) {
        memoryCard_ = devices_->CreateMemoryCard();
    }
    if (controllerEngine_) {
        controllerEngine_->Init();
    }
    if (devices_) {
        highLevelController_ = devices_->CreateHighLevelController();
    }
    // Created before registering, so the first update finds a stream. Without a system server the
    // registration is skipped.
    stream_ = std::make_unique<CPcStream>(this);
    if (auto* server = GetInterfaceAs<IRVComponentServer>(SystemServerId, IRVComponentServerId)) {
        server->Register(this, 0);
    }
}

int32_t CRVDeviceControl::Register(IRVClient* client, int32_t) {
    return clients_.Register(client, 0);
}

int32_t CRVDeviceControl::Unregister(IRVClient* client) {
    return clients_.Unregister(client);
}

uintptr_t CRVDeviceControl::Broadcast(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) {
    // The clients' combined answer is discarded; the sender gets 0.
    clients_.Broadcast(sender, message, p1, p2);
    return 0;
}

IRVStreamDevice* CRVDeviceControl::GetStreamDevice() {
    return stream_.get();
}

IRVLocation* CRVDeviceControl::OpenLocation(const char* name) {
    // The leading :: selects the free function; without it the method would call itself.
    // CloseLocation does the same.
    return ::OpenLocation(name);
}

void CRVDeviceControl::CloseLocation(IRVLocation* location) {
    ::CloseLocation(location);
}

IRVStreamDevice* CRVDeviceControl::CreateMovieStreamer() {
    // release() hands ownership to the caller, and an empty pointer yields null.
    return devices_ ? devices_->CreateMovieStreamer().release() : nullptr;
}
