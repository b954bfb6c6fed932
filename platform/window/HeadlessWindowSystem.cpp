/*
 * Keeps the window's state in flags and the message boxes in a list, so each call takes effect at
 * once and can be read back.
 */
#include "platform/window/HeadlessWindowSystem.h"

namespace platform {

bool HeadlessWindowSystem::CreateMainWindow(const MainWindowSpec& spec) {
    if (failCreation_) {
        return false;
    }
    spec_ = spec;
    hasWindow_ = true;
    shown_ = false;
    return true;
}

void HeadlessWindowSystem::ShowMainWindow() {
    shown_ = hasWindow_;
}

void HeadlessWindowSystem::DestroyMainWindow() {
    hasWindow_ = false;
    shown_ = false;
}

void HeadlessWindowSystem::ShowMessageBox(const std::string& text, const std::string& caption,
                                          MessageBoxIcon icon) {
    // Window and cursor state are copied now, because later calls may change both.
    messageBoxes_.push_back({text, caption, hasWindow_, icon, !cursorHidden_});
}

void HeadlessWindowSystem::CloseByUser() {
    // A second close queues nothing, since the first cleared hasWindow_.
    if (hasWindow_) {
        DestroyMainWindow();
        Enqueue({WindowEventType::Destroyed});
    }
}

} // namespace platform
