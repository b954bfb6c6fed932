#pragma once

#include "platform/window/WindowSystem.h"

#include <memory>

struct SDL_Window;

namespace platform {

// The main window over SDL2. Closing the window, and the quit request SDL makes of SIGINT and SIGTERM,
// hide the window and queue Destroyed; the window itself goes with DestroyMainWindow. Focus changes become
// Activated and Deactivated, each only when the application's state changes, the first gain of focus
// included.
class SdlWindowSystem final : public WindowSystem {
public:
    // Starts SDL's video; null with SDL's reason when it cannot.
    static std::unique_ptr<SdlWindowSystem> Open(std::string& error);
    ~SdlWindowSystem() override;
    SdlWindowSystem(const SdlWindowSystem&) = delete;
    SdlWindowSystem& operator=(const SdlWindowSystem&) = delete;

    bool CreateMainWindow(const MainWindowSpec& spec) override;
    void ShowMainWindow() override;
    void DestroyMainWindow() override;
    void ShowMessageBox(const std::string& text, const std::string& caption, MessageBoxIcon icon) override;
    void HideCursor() override;
    void ShowCursor() override;
    void DisableScreenSaver() override;
    void RestoreScreenSaver() override;

    // Main windows made from now on can carry an OpenGL context (see PrepareGpuWindows).
    void EnableOpenGL() { openGL_ = true; }

    // The main window for the display and GPU layers; null while there is none. They must let go of it
    // before DestroyMainWindow.
    SDL_Window* NativeWindow() const { return window_; }

private:
    SdlWindowSystem() = default;
    void CollectNativeEvents() override;
    void WindowGone();
    void SetFocused(bool focused);

    SDL_Window* window_ = nullptr;
    bool closed_ = false;
    bool focused_ = false;
    bool openGL_ = false;
    bool screenSaverWasEnabled_ = false;
};

} // namespace platform
