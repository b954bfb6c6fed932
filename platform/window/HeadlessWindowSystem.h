#pragma once

#include "platform/window/WindowSystem.h"

#include <vector>

namespace platform {

struct MessageBoxRecord {
    std::string text;
    std::string caption;
    bool onMainWindow = false;
    MessageBoxIcon icon = MessageBoxIcon::None;
    bool cursorShown = false; // whether the cursor was shown when the box came up
};

// A window system without a window: tests inject the events and read back what the program did.
class HeadlessWindowSystem final : public WindowSystem {
public:
    bool CreateMainWindow(const MainWindowSpec& spec) override;
    void ShowMainWindow() override;
    void DestroyMainWindow() override;
    void ShowMessageBox(const std::string& text, const std::string& caption, MessageBoxIcon icon) override;
    void HideCursor() override { cursorHidden_ = true; }
    void ShowCursor() override { cursorHidden_ = false; }
    void DisableScreenSaver() override { screenSaverDisabled_ = true; }
    void RestoreScreenSaver() override { screenSaverDisabled_ = false; }

    // Makes the next CreateMainWindow calls fail.
    void FailWindowCreation(bool fail) { failCreation_ = fail; }
    void Inject(WindowEvent event) { Enqueue(event); }
    // What a user closing the window does: the window goes and Destroyed is queued.
    void CloseByUser();

    bool HasWindow() const { return hasWindow_; }
    bool IsShown() const { return shown_; }
    bool IsCursorHidden() const { return cursorHidden_; }
    bool IsScreenSaverDisabled() const { return screenSaverDisabled_; }
    // How the last window was asked to be made.
    const MainWindowSpec& LastSpec() const { return spec_; }
    const std::vector<MessageBoxRecord>& MessageBoxes() const { return messageBoxes_; }

private:
    void CollectNativeEvents() override {}

    MainWindowSpec spec_;
    std::vector<MessageBoxRecord> messageBoxes_;
    bool failCreation_ = false;
    bool hasWindow_ = false;
    bool shown_ = false;
    bool cursorHidden_ = false;
    bool screenSaverDisabled_ = false;
};

} // namespace platform
