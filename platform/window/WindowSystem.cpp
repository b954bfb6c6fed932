/*
 * Implements the event queue common to the window systems and the report of a fatal error. Enqueue
 * and PollEvent take the same mutex, which lets another thread post while the main thread polls.
 * PollEvent first lets the derived class queue its native events, so these can come out in the
 * same call.
 */
#include "platform/window/WindowSystem.h"

#include <cstdio>
#include <string_view>

namespace platform {

namespace {

// Cuts CR and LF from the end, so "Error\r\n" gives "Error". The result points into the argument's
// memory.
std::string_view WithoutLineEnd(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

void WindowSystem::ShowFatalMessage(const std::string& text, const std::string& caption,
                                    const std::string& detail) {
    const std::string_view shownCaption = WithoutLineEnd(caption);
    const std::string_view shownText = WithoutLineEnd(text);
    // The views carry no terminator at their shortened end, so the precision bounds what is
    // printed.
    std::fprintf(stderr, "%.*s: %.*s%s%s\n", static_cast<int>(shownCaption.size()), shownCaption.data(),
                 static_cast<int>(shownText.size()), shownText.data(), detail.empty() ? "" : ": ",
                 detail.c_str());
    ShowCursor();
    ShowMessageBox(text, caption, MessageBoxIcon::Error);
}

std::optional<WindowEvent> WindowSystem::PollEvent() {
    // Must run before the lock is taken: implementations call Enqueue, and locking this
    // non-recursive mutex twice on one thread would deadlock.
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
