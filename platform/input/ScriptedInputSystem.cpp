/*
 * Plays keyboards and joysticks from memory, so that a test can drive input code and make its
 * calls fail. The test changes a ScriptedKeyboard or ScriptedJoystick owned by the system; the
 * device objects given to the input code refer to that same object and read its state, events and
 * faults. The attach calls fill the enumeration list, whose index leads the create calls back to
 * the right object.
 */
#include "platform/input/ScriptedInputSystem.h"

namespace platform {

// Each call uses up one scripted failure: with count 2, two calls answer status and the third
// answers Ok.
InputStatus ScriptedFailure::Next() {
    if (count <= 0) {
        return InputStatus::Ok;
    }
    --count;
    return status;
}

// The held state changes even when Queue drops the event, so ReadKeys still sees the key after an
// overflow.
void ScriptedKeyboard::Press(std::uint8_t code) {
    held_[code] = kInputDown;
    Queue({code, true});
}

void ScriptedKeyboard::Release(std::uint8_t code) {
    held_[code] = 0;
    Queue({code, false});
}

// The key ends up released, so only the queued events show that it was pressed.
void ScriptedKeyboard::Tap(std::uint8_t code) {
    Press(code);
    Release(code);
}

void ScriptedKeyboard::Queue(KeyEvent event) {
    // The capacity is 0 before a device is prepared and after it is destroyed; events are then
    // ignored without counting as an overflow.
    if (capacity_ == 0) {
        return;
    }
    // The newest event is the one dropped: with capacity 2, a third unread event sets the flag and
    // the first two stay until the next read.
    if (events_.size() >= capacity_) {
        overflow_ = true;
        return;
    }
    events_.push_back(event);
}

void ScriptedJoystick::SetAxes(std::int32_t x, std::int32_t y) {
    state_.x = x;
    state_.y = y;
}

// at() throws std::out_of_range for a button of 32 or above.
void ScriptedJoystick::Press(std::size_t button) {
    state_.buttons.at(button) = kInputDown;
}

void ScriptedJoystick::Release(std::size_t button) {
    state_.buttons.at(button) = 0;
}

// Holds no state of its own: it works on the ScriptedKeyboard by reference, which must outlive it.
class ScriptedKeyboardDevice final : public KeyboardDevice {
public:
    explicit ScriptedKeyboardDevice(ScriptedKeyboard& keyboard) : keyboard_(keyboard) {}
    // Makes Queue ignore what the test plays until another device is prepared.
    ~ScriptedKeyboardDevice() override { keyboard_.capacity_ = 0; }
    ScriptedKeyboardDevice(const ScriptedKeyboardDevice&) = delete;
    ScriptedKeyboardDevice& operator=(const ScriptedKeyboardDevice&) = delete;

    bool Prepare(std::size_t bufferSize) override {
        if (keyboard_.faults.failPrepare) {
            return false;
        }
        keyboard_.capacity_ = bufferSize;
        return true;
    }
    InputStatus Acquire() override {
        // Counted before the fault is looked up, so failed attempts are included.
        ++keyboard_.faults.acquireCalls;
        return keyboard_.faults.acquire.Next();
    }
    InputStatus Poll() override { return keyboard_.faults.poll.Next(); }
    InputStatus ReadKeys(KeyStates& out) override {
        out = keyboard_.held_;
        return InputStatus::Ok;
    }
    InputStatus ReadEvents(std::vector<KeyEvent>& out, std::size_t max) override {
        out.clear();
        // A scripted failure leaves the queue and the overflow flag as they are, for the next read
        // to find.
        if (const InputStatus status = keyboard_.faults.read.Next(); status != InputStatus::Ok) {
            return status;
        }
        if (keyboard_.overflow_) {
            keyboard_.overflow_ = false;
            keyboard_.events_.clear();
            return InputStatus::BufferOverflow;
        }
        // Events beyond max wait for the next read: of five with max 3, two remain.
        while (out.size() < max && !keyboard_.events_.empty()) {
            out.push_back(keyboard_.events_.front());
            keyboard_.events_.pop_front();
        }
        return InputStatus::Ok;
    }

private:
    ScriptedKeyboard& keyboard_;
};

// The joystick counterpart, which has no event queue: a read copies the whole state the test has
// set so far.
class ScriptedJoystickDevice final : public JoystickDevice {
public:
    explicit ScriptedJoystickDevice(ScriptedJoystick& joystick) : joystick_(joystick) {}

    bool Prepare() override { return !joystick_.faults.failPrepare; }
    InputStatus Acquire() override {
        ++joystick_.faults.acquireCalls;
        return joystick_.faults.acquire.Next();
    }
    InputStatus Poll() override { return joystick_.faults.poll.Next(); }
    InputStatus ReadState(JoystickState& out) override {
        const InputStatus status = joystick_.faults.read.Next();
        // After a scripted failure, out keeps its former content.
        if (status == InputStatus::Ok) {
            out = joystick_.state_;
        }
        return status;
    }

private:
    ScriptedJoystick& joystick_;
};

ScriptedKeyboard& ScriptedInputSystem::AttachKeyboard(const GuidBytes& guid) {
    // Taken before the keyboard is added, the size is the new keyboard's position; joysticks are
    // numbered separately.
    instances_.push_back({guid, InputDeviceKind::Keyboard, static_cast<int>(keyboards_.size())});
    // Held by pointer, the keyboard stays in place when the vector grows, so references returned
    // earlier remain valid.
    return *keyboards_.emplace_back(std::make_unique<ScriptedKeyboard>(guid));
}

ScriptedJoystick& ScriptedInputSystem::AttachJoystick(const GuidBytes& guid) {
    instances_.push_back({guid, InputDeviceKind::Joystick, static_cast<int>(joysticks_.size())});
    return *joysticks_.emplace_back(std::make_unique<ScriptedJoystick>(guid));
}

void ScriptedInputSystem::AttachOther(const GuidBytes& guid) {
    // The index is a filler, as both create calls refuse this kind.
    instances_.push_back({guid, InputDeviceKind::Other, 0});
}

bool ScriptedInputSystem::Open() {
    open_ = !failOpen;
    return open_;
}

bool ScriptedInputSystem::EnumerateDevices(std::vector<InputDeviceInstance>& out) {
    out.clear();
    if (!open_ || failEnumeration) {
        return false;
    }
    out = instances_;
    return true;
}

std::unique_ptr<KeyboardDevice> ScriptedInputSystem::CreateKeyboard(const InputDeviceInstance& instance) {
    // The kind must match because index 0 can name both a keyboard and a joystick.
    if (!open_ || instance.kind != InputDeviceKind::Keyboard || instance.index < 0 ||
        static_cast<std::size_t>(instance.index) >= keyboards_.size()) {
        return nullptr;
    }
    ScriptedKeyboard& keyboard = *keyboards_[static_cast<std::size_t>(instance.index)];
    if (keyboard.faults.failCreate) {
        return nullptr;
    }
    return std::make_unique<ScriptedKeyboardDevice>(keyboard);
}

std::unique_ptr<JoystickDevice> ScriptedInputSystem::CreateJoystick(const InputDeviceInstance& instance) {
    if (!open_ || instance.kind != InputDeviceKind::Joystick || instance.index < 0 ||
        static_cast<std::size_t>(instance.index) >= joysticks_.size()) {
        return nullptr;
    }
    ScriptedJoystick& joystick = *joysticks_[static_cast<std::size_t>(instance.index)];
    if (joystick.faults.failCreate) {
        return nullptr;
    }
    return std::make_unique<ScriptedJoystickDevice>(joystick);
}

} // namespace platform
