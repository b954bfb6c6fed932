#pragma once

#include "core/app/MainWindow.h"
#include "platform/cpu/SpanPath.h"
#include "platform/window/WindowSystem.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CCoreFactory;
class CStartWatch;
class IRVDeviceProvider;
class IRVClient;
class IRVRegistry;
class IRVSFXManager;
class IRVTimer;

// What the program chooses for its run. The start-up steps that libraries above the core provide are
// handed in; a step left empty is skipped.
struct ApplicationConfig {
    // Required; outlives the application.
    platform::WindowSystem* windows = nullptr;
    // Opens the 640 x 480 x 16 display through the graphics engine, once the main window exists.
    std::function<void()> openDisplay;
    // The devices of the device control (input, memory card, movies); none when null.
    IRVDeviceProvider* devices = nullptr;
    // Starts the game once the components are initialised; false, with the message for the error box, when
    // the game cannot start.
    std::function<bool(std::string& failure)> startGame;
    SpanPathCheck hasSpanPath = platform::HasSpanPath;
};

// The program around the engine: start-up, the main window's events, the message pump and the frame loop.
// The library registrars have run before it starts.
class CApplication {
public:
    explicit CApplication(const ApplicationConfig& config);
    // Puts the screen saver back, destroys the main window and takes the clock factory out of the registry.
    ~CApplication();
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    // Runs the start-up; the exit code when it fails.
    std::optional<int> Start();
    // One pass of the loop: handles every pending event, then runs one frame unless the application is
    // inactive. When the quit request is taken the components are shut down and its exit code is returned,
    // now and by every later call; nothing after it is handled.
    std::optional<int> Step();
    // Steps until the quit request; its exit code.
    int Run();

    bool IsInactive() const { return inactive_; }

private:
    void HandleEvent(const platform::WindowEvent& event);
    void Quit(int exitCode);
    void Activate();
    void Deactivate();
    void RunFrame();
    IRVTimer* GameClock();
    IRVSFXManager* SFXManager();

    ApplicationConfig config_;
    IRVRegistry* registry_ = nullptr;
    std::unique_ptr<CCoreFactory> coreFactory_;
    // Until the first scene is active.
    std::unique_ptr<CStartWatch> startWatch_;
    IRVClient* systemServer_ = nullptr;
    IRVTimer* gameClock_ = nullptr;
    IRVSFXManager* sfxManager_ = nullptr;
    std::optional<int> exitCode_;
    bool inactive_ = false;
    bool quitting_ = false;
    bool firstActivation_ = true;
    // Set by a deactivation that paused a running game; the next activation resumes it.
    bool tookGame_ = false;
};

// The program entry: starts the application on the configured backends and runs it to its exit code.
int RunApplication(const ApplicationConfig& config);
