#include "platform/window/WindowSystem.h"

namespace platform {

std::optional<WindowEvent> WindowSystem::PollEvent() {
    CollectNativeEvents();
    std::lock_guard lock(mutex_);
    if (queue_.empty()) {
        return std::nullopt;
    }
    WindowEvent event = queue_.front();
    queue_.pop_front();
    return event;
}

void WindowSystem::PostQuit(std::int32_t exitCode) {
    Enqueue({WindowEventType::Quit, exitCode});
}

void WindowSystem::PostAppEvent(std::int32_t code) {
    Enqueue({WindowEventType::App, code});
}

void WindowSystem::Enqueue(WindowEvent event) {
    std::lock_guard lock(mutex_);
    queue_.push_back(event);
}

} // namespace platform
