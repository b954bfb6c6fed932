#pragma once

#include "platform/input/InputSystem.h"

#include <deque>
#include <mutex>

union SDL_Event;

namespace platform {

// The system keyboard over SDL: the held keys from SDL's key state, the buffered events from a watch on
// SDL's event queue (key repeats left out).
class SdlKeyboard final : public KeyboardDevice {
public:
    SdlKeyboard() = default;
    ~SdlKeyboard() override;
    SdlKeyboard(const SdlKeyboard&) = delete;
    SdlKeyboard& operator=(const SdlKeyboard&) = delete;

    bool Prepare(std::size_t bufferSize) override;
    InputStatus Acquire() override { return InputStatus::Ok; }
    InputStatus Poll() override { return InputStatus::Ok; }
    InputStatus ReadKeys(KeyStates& out) override;
    InputStatus ReadEvents(std::vector<KeyEvent>& out, std::size_t max) override;

private:
    static int Watch(void* self, SDL_Event* event);
    void Take(const SDL_Event& event);

    std::mutex mutex_;
    std::deque<KeyEvent> events_;
    std::size_t capacity_ = 0;
    bool overflow_ = false;
    bool watching_ = false;
};

} // namespace platform
