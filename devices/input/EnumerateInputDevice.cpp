/*
 * Opens one attached keyboard or joystick, chooses its button map and hands back a configured
 * device or null. The map starts from the built-in defaults, and single slots are then overwritten
 * from the settings when the device's GUID is the configured one. One config object carries the
 * data through: the entry function sets the GUID, the create step fills the map, and Configure
 * reads the result last. The device is held by a unique_ptr throughout, so every early return also
 * gives up what was opened.
 */
#include "devices/input/EnumerateInputDevice.h"

#include "devices/input/Joystick.h"
#include "devices/input/Keyboard.h"
#include "foundation/util/AppSettings.h"
#include "foundation/util/Trace.h"
#include "platform/input/InputUnits.h"

namespace {

constexpr const char* kAppKey = "604";

// Device types of "Input_GUID%iType" and "Input_Device%i".
constexpr int32_t kKeyboardType = 0;
constexpr int32_t kJoystickType = 1;

// The map slot of each configurable key index; the start slot is not configurable.
constexpr InputMapSlot kKeySlots[] = {MapUp,     MapDown,  MapLeft,   MapRight,
                                      MapCircle, MapCross, MapSquare, MapTriangle};
// Key indexes 0 to 3 are the four directions, which a joystick takes from its axes, so its
// configurable keys begin with circle at index 4.
constexpr size_t kFirstJoystickKey = 4;

// The GUID of the last listed device of that type; false when the settings list none.
bool ConfiguredGuid(const CKNAppSettings& settings, int32_t type, CKNGUID& out) {
    // The loop runs on after a match, so a later entry replaces an earlier one: with keyboards
    // listed at 0 and 2, out ends as the GUID of entry 2. Without a match out is left untouched,
    // so callers must test the result first.
    bool found = false;
    for (int32_t index = 0; index < settings.GetInputGuidCount(); ++index) {
        CKNGUID guid;
        int32_t listedType = 0;
        if (settings.GetInputGuid(index, guid, listedType) && listedType == type) {
            out = guid;
            found = true;
        }
    }
    return found;
}

// Zero is refused as a key code but is a valid joystick button. The range test has to come before
// the narrowing cast: 286 cast to uint8_t would become 30, a different key.
bool IsUsable(int32_t type, int32_t value) {
    if (type == kKeyboardType) {
        return value > 0 && value < int32_t{platform::kKeyCodeCount} &&
               platform::IsKeyCode(static_cast<uint8_t>(value));
    }
    return value >= 0 && value < int32_t{platform::kJoystickButtonCount};
}

// Writes the configured keys (or buttons) of that device type, from key index first on, into the map.
void ApplyConfiguredKeys(const CKNAppSettings& settings, int32_t type, size_t first, InputMap& map) {
    // Slots that are skipped keep what the map already holds, so the defaults must be in place
    // before this runs.
    for (size_t index = first; index < std::size(kKeySlots); ++index) {
        int32_t value = 0;
        int32_t device = 0;
        if (!settings.GetInputKey(static_cast<int32_t>(index), value, device) || device != type) {
            continue;
        }
        if (!IsUsable(type, value)) {
            // The trace counts keys from 1, so index 4 is reported as Input_Key5.
            TraceFormat("EnumerateInputDevice: Input_Key%zu value %d is no %s, ignored\n", index + 1, value,
                        type == kKeyboardType ? "key" : "joystick button");
            continue;
        }
        map[kKeySlots[index]] = static_cast<uint8_t>(value);
    }
}

std::unique_ptr<CDirectInput> CreateKeyboard(platform::InputSystem& input,
                                             const platform::InputDeviceInstance& instance,
                                             const CKNAppSettings& settings, InputDeviceConfig& config) {
    std::unique_ptr<platform::KeyboardDevice> device = input.CreateKeyboard(instance);
    if (!device) {
        return nullptr;
    }
    config.map = kKeyboardDefaultMap;
    if (settings.HasDeviceSettings()) {
        CKNGUID configured;
        // Once device settings exist, a keyboard must be named in them: with no keyboard GUID
        // listed, every keyboard is turned down here.
        if (!ConfiguredGuid(settings, kKeyboardType, configured) || configured != config.guid) {
            return nullptr;
        }
        ApplyConfiguredKeys(settings, kKeyboardType, 0, config.map);
    }
    return std::make_unique<CKeyboard>(config.guid, std::move(device));
}

// A joystick other than the configured one still works, with the defaults.
std::unique_ptr<CDirectInput> CreateJoystick(platform::InputSystem& input,
                                             const platform::InputDeviceInstance& instance,
                                             const CKNAppSettings& settings, InputDeviceConfig& config) {
    std::unique_ptr<platform::JoystickDevice> device = input.CreateJoystick(instance);
    if (!device) {
        return nullptr;
    }
    config.map = kJoystickDefaultMap;
    CKNGUID configured;
    // The order of the conditions matters: configured is compared only after ConfiguredGuid has
    // filled it.
    if (settings.HasDeviceSettings() && ConfiguredGuid(settings, kJoystickType, configured) &&
        configured == config.guid) {
        ApplyConfiguredKeys(settings, kJoystickType, kFirstJoystickKey, config.map);
    }
    return std::make_unique<CJoystick>(config.guid, std::move(device));
}

} // namespace

std::unique_ptr<CDirectInput> EnumerateInputDevice(platform::InputSystem& input,
                                                   const platform::InputDeviceInstance& instance) {
    const CKNAppSettings settings(kAppKey);
    InputDeviceConfig config{CKNGUID(instance.guid), {}};
    std::unique_ptr<CDirectInput> device;
    if (instance.kind == platform::InputDeviceKind::Keyboard) {
        device = CreateKeyboard(input, instance, settings, config);
    } else if (instance.kind == platform::InputDeviceKind::Joystick) {
        device = CreateJoystick(input, instance, settings, config);
    }
    // Another kind of device leaves the pointer null and ends here too, before Configure could be
    // called on it.
    if (!device || !device->Configure(config)) {
        return nullptr;
    }
    return device;
}
