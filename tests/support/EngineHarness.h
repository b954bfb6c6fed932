#pragma once

#include "core/app/Application.h"
#include "platform/Clock.h"
#include "platform/window/HeadlessWindowSystem.h"

#include <cstdint>
#include <memory>
#include <optional>

// A fresh engine in this process, on a headless window, a manual millisecond clock and an empty registry.
// The construction resets the engine (ResetEngine) and runs the library registrars: first the one given (the
// game's registrar runs before the core's), then the core's; a test may run other registrars and register
// components of its own before Start, as the program would. The destruction shuts the engine down if it
// still runs, deletes every table component that was never started and resets the engine again, so the next
// test starts fresh.
class EngineHarness {
public:
    // Given the harness's window, as the programs give the game's registrar their main window.
    using LibraryRegistrar = void (*)(platform::WindowSystem& windows);

    explicit EngineHarness(LibraryRegistrar firstRegistrar = nullptr);
    ~EngineHarness();
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    // The configuration Start uses; its window is the harness's.
    ApplicationConfig& Config() { return config_; }
    // Starts the application; the exit code when the start-up fails.
    std::optional<int> Start();
    // Runs up to passes loop passes, moving the clock on by millisecondsPerPass before each, and stops at
    // the quit request; its exit code once taken.
    std::optional<int> Run(int passes, uint32_t millisecondsPerPass = 0);

    platform::HeadlessWindowSystem& Window() { return window_; }
    platform::ManualClock& Clock() { return clock_; }
    // The started application; Start must have been called.
    CApplication& App() { return *application_; }

private:
    platform::ManualClock clock_{1000};
    platform::HeadlessWindowSystem window_;
    ApplicationConfig config_;
    std::unique_ptr<CApplication> application_;
};
