/*
 * Turns event messages into vibration on a controller engine. A fire loads the countdown and sets
 * full strength, each tick subtracts its elapsed time, and strength 0 is sent when the countdown
 * runs out or a stop arrives.
 */
#include "game/world/event/EventRumble.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/io/DeviceControl.h"
#include "foundation/util/ObjectArena.h"
#include "game/world/event/EventRecord.h"
#include "game/world/message/GameMessages.h"

namespace record = event_rumble_record;

namespace {

constexpr uint8_t kFullStrength = 255;

} // namespace

CEventRumble* CEventRumble::Build(const ResourceConstruction& construction, std::string& error) {
    if (!construction.record.Has(0, record::kSize)) {
        error = "rumble event record outside the image";
        return nullptr;
    }
    return construction.arena->New<CEventRumble>(construction.record.F32(record::kDurationOffset));
}

void CEventRumble::Link(const ResourceConstruction&) {
    // Without a device control engine_ stays null; the countdown still runs, and Vibrate does
    // nothing.
    if (auto* devices = GetInterfaceAs<IRVDeviceControl>(DeviceControlId, IRVDeviceControlId)) {
        engine_ = devices->GetControllerEngine();
    }
}

uintptr_t CEventRumble::Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) {
    switch (message) {
    case EventFireMessage:
        remaining_ = duration_;
        Vibrate(kFullStrength);
        break;
    case EventTickMessage:
        // Ticks after the end are skipped, so strength 0 is sent once per run. A 0.5 s rumble with
        // 0.2 s ticks leaves 0.3, 0.1, then -0.1, which switches it off.
        if (remaining_ > 0.0f) {
            remaining_ -= *reinterpret_cast<const float*>(p1);
            if (remaining_ <= 0.0f) {
                Vibrate(0);
            }
        }
        break;
    case EventStopMessage:
        remaining_ = 0.0f;
        Vibrate(0);
        break;
    default:
        break;
    }
    return 0;
}

void CEventRumble::Vibrate(uint8_t strength) {
    if (engine_) {
        engine_->SetVibration(strength, strength, 0);
    }
}
