#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

enum class WindowEventType {
    Activated,   // the application came to the foreground
    Deactivated, // the application went to the background
    Destroyed,   // the main window was closed and is gone
    Quit,        // the quit request of PostQuit; code is the exit code
    App,         // an event another layer posted; code says which
};

struct WindowEvent {
    WindowEventType type;
    std::int32_t code = 0;
};

// Codes of the App events.
inline constexpr std::int32_t kMusicTrackEnded = 1; // a music track played to its end

// The exit code of a program that a fatal error ends.
inline constexpr std::int32_t kFatalExitCode = 1;

// The icon of a message box.
enum class MessageBoxIcon { None, Error };

struct MainWindowSpec {
    std::string className;
    std::string title;
    int clientWidth = 0;
    int clientHeight = 0;
};

// The main window and its event queue. Events come out in the order they were queued; only PostAppEvent
// may be called from another thread, everything else belongs to the main thread.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Creates the hidden main window: title bar and border, no sizing frame, no menu, default position.
    // False when it cannot be made.
    virtual bool CreateMainWindow(const MainWindowSpec& spec) = 0;
    virtual void ShowMainWindow() = 0;
    // Destroys the main window when there is one; queues nothing.
    virtual void DestroyMainWindow() = 0;

    // A box with an OK button, on the main window when there is one; returns when it is dismissed.
    virtual void ShowMessageBox(const std::string& text, const std::string& caption, MessageBoxIcon icon) = 0;
    // The box of an error that ends the program: the cursor is shown, the box carries the error icon, and
    // standard error gets its caption and text (line ends dropped), then detail when there is one.
    void ShowFatalMessage(const std::string& text, const std::string& caption,
                          const std::string& detail = {});
    virtual void HideCursor() = 0;
    virtual void ShowCursor() = 0;
    // Keeps the screen saver off from now on; RestoreScreenSaver puts back the state found here.
    virtual void DisableScreenSaver() = 0;
    virtual void RestoreScreenSaver() = 0;

    // Collects what the native system has delivered, then takes the oldest waiting event; nothing when
    // none waits.
    std::optional<WindowEvent> PollEvent();

    void PostQuit(std::int32_t exitCode);
    void PostAppEvent(std::int32_t code);

protected:
    void Enqueue(WindowEvent event);

private:
    // Moves what the native system has delivered into the queue.
    virtual void CollectNativeEvents() = 0;

    std::mutex mutex_;
    std::deque<WindowEvent> queue_;
};

} // namespace platform
