/*
 * Answers held keys from SDL's key state, and key events from its own queue, which an SDL event
 * watch fills. SDL may run the watch on whichever thread adds an event, so mutex_ guards the
 * queue, the capacity and the overflow flag.
 */
#include "platform/input/SdlKeyboard.h"

#include "platform/input/InputUnits.h"

#include <SDL.h>

namespace platform {

SdlKeyboard::~SdlKeyboard() {
    if (watching_) {
        // The watch holds a pointer to this object, so it must not outlive it.
        SDL_DelEventWatch(&SdlKeyboard::Watch, this);
    }
}

bool SdlKeyboard::Prepare(std::size_t bufferSize) {
    {
        // The scope ends early so that mutex_ is not held during the SDL call below, while Watch
        // may be waiting for it.
        std::lock_guard lock(mutex_);
        capacity_ = bufferSize;
    }
    // A second watch would queue each key event twice; a repeated Prepare changes just the
    // capacity.
    if (!watching_) {
        SDL_AddEventWatch(&SdlKeyboard::Watch, this);
        watching_ = true;
    }
    return true;
}

InputStatus SdlKeyboard::ReadKeys(KeyStates& out) {
    out.fill(0);
    int count = 0;
    const Uint8* held = SDL_GetKeyboardState(&count);
    for (int scancode = 0; scancode < count; ++scancode) {
        const std::uint8_t code = KeyCodeOfScancode(scancode);
        if (held[scancode] && code != 0) {
            out[code] = kInputDown;
        }
    }
    return InputStatus::Ok;
}

InputStatus SdlKeyboard::ReadEvents(std::vector<KeyEvent>& out, std::size_t max) {
    out.clear();
    std::lock_guard lock(mutex_);
    if (overflow_) {
        overflow_ = false;
        events_.clear();
        return InputStatus::BufferOverflow;
    }
    while (out.size() < max && !events_.empty()) {
        out.push_back(events_.front());
        events_.pop_front();
    }
    return InputStatus::Ok;
}

int SdlKeyboard::Watch(void* self, SDL_Event* event) {
    static_cast<SdlKeyboard*>(self)->Take(*event);
    // SDL ignores what an event watch returns.
    return 1;
}

void SdlKeyboard::Take(const SDL_Event& event) {
    if ((event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) || event.key.repeat != 0) {
        return;
    }
    const std::uint8_t code = KeyCodeOfScancode(event.key.keysym.scancode);
    if (code == 0) {
        return;
    }
    std::lock_guard lock(mutex_);
    if (events_.size() >= capacity_) {
        overflow_ = true;
        return;
    }
    events_.push_back({code, event.type == SDL_KEYDOWN});
}

} // namespace platform
