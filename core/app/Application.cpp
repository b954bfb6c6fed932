/*
 * Brings the engine up, runs it one frame at a time from the window's event queue, and takes it
 * down again. Start creates the window and registers the core components before it starts the
 * game; on failure it returns an exit code, and the loop is never entered. Step empties the event
 * queue before it draws a frame, and stops once an exit code is set. Quit is the single place that
 * sets this code, and it also drops the cached component pointers. Losing the focus stops the game
 * clock and silences the sound until the next activation.
 */
#include "core/app/Application.h"

#include "core/app/SFXManagerInterface.h"
#include "core/app/StartWatch.h"
#include "core/app/SystemServer.h"
#include "core/app/TrackReplay.h"
#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/io/DeviceControl.h"
#include "core/resource/ResourceManager.h"
#include "core/timer/CoreFactory.h"
#include "core/timer/TimerInterface.h"

namespace {

// Exit codes of a failed start-up.
constexpr int kNoMainWindow = 1;
constexpr int kNoRegistry = -1;
constexpr int kNoGame = platform::kFatalExitCode;

// The order matters: each frame sends these messages to the system server one after the other,
// from the tick to the rendering.
constexpr uint32_t kFrameMessages[] = {FrameTickMessage, UpdateMessage, DrawMessage, RenderMessage};

} // namespace

CApplication::CApplication(const ApplicationConfig& config) : config_(config) {}

CApplication::~CApplication() {
    config_.windows->RestoreScreenSaver();
    config_.windows->DestroyMainWindow();
    // The factory exists only if the registry was found, so this test covers both pointers. It is
    // taken out of the registry before the member's destruction frees it.
    if (coreFactory_) {
        registry_->RemoveFactory(coreFactory_.get());
    }
}

std::optional<int> CApplication::Start() {
    if (!CreateMainWindow(*config_.windows, config_.hasSpanPath)) {
        return kNoMainWindow;
    }
    if (config_.openDisplay) {
        config_.openDisplay();
    }
    if (IRVSFXManager* sfx = SFXManager()) {
        sfx->Init();
    }

    registry_ = GetInterfaceAs<IRVRegistry>(ComponentRegistryId, IRVRegistryId);
    if (!registry_) {
        return kNoRegistry;
    }
    coreFactory_ = std::make_unique<CCoreFactory>();
    registry_->AddFactory(coreFactory_.get());

    auto* systemServer = new CSystemServer();
    RegisterComponent(SystemServerId, systemServer, 0);
    systemServer_ = systemServer;
    // Creating the device control creates its controller engine, the system server's first client.
    CRVDeviceControl::SetDeviceProvider(config_.devices);
    // The device provider has to be set before this first GetInstance, which creates the
    // controller engine.
    RegisterComponent(DeviceControlId, CRVDeviceControl::GetInstance(), 2);
    // The resource manager's constructor makes it the system server's next client.
    RegisterComponent(ResourceManagerId, new CResourceManager(), 3);
    InitializeComponents();

    std::string failure;
    if (config_.startGame && !config_.startGame(failure)) {
        config_.windows->ShowFatalMessage(failure, "Error");
        // The components are already running here, so they are shut down before the failure is
        // returned.
        Quit(kNoGame);
        return kNoGame;
    }
    // The watch exists only when there is a game to start; without it RunFrame just sends the
    // messages.
    if (config_.startGame) {
        startWatch_ = std::make_unique<CStartWatch>();
    }
    config_.windows->DisableScreenSaver();
    return std::nullopt;
}

// Handles all waiting events, then runs at most one frame, and none while inactive. An empty
// result means carry on. A frame can itself end the program, so the exit code is read after it.
std::optional<int> CApplication::Step() {
    while (!exitCode_) {
        std::optional<platform::WindowEvent> event = config_.windows->PollEvent();
        if (!event) {
            if (!inactive_) {
                RunFrame();
            }
            break;
        }
        if (event->type == platform::WindowEventType::Quit) {
            Quit(event->code);
        } else {
            HandleEvent(*event);
        }
    }
    return exitCode_;
}

int CApplication::Run() {
    for (;;) {
        if (std::optional<int> exitCode = Step()) {
            return *exitCode;
        }
    }
}

void CApplication::HandleEvent(const platform::WindowEvent& event) {
    switch (event.type) {
    case platform::WindowEventType::Activated:
        Activate();
        break;
    case platform::WindowEventType::Deactivated:
        Deactivate();
        break;
    case platform::WindowEventType::Destroyed:
        // Set before the quit event is posted, so a music track ending in between is not started
        // again.
        quitting_ = true;
        config_.windows->PostQuit(0);
        break;
    case platform::WindowEventType::App:
        if (event.code == platform::kMusicTrackEnded && !quitting_) {
            ReplayCurrentTrack();
        }
        break;
    case platform::WindowEventType::Quit:
        // Taken by Step.
        break;
    }
}

void CApplication::Quit(int exitCode) {
    // The watch goes before the components. The pointers cached below are cleared because their
    // components have been shut down; a null system server also makes RunFrame do nothing.
    startWatch_.reset();
    ShutdownComponents();
    systemServer_ = nullptr;
    gameClock_ = nullptr;
    sfxManager_ = nullptr;
    quitting_ = true;
    exitCode_ = exitCode;
}

// The first activation after start-up only clears the inactive state. A later one gives back what the
// deactivation took: the game clock and the sound, when the game was running then. A game that was already
// paused (a menu is open) stays paused for whoever paused it.
void CApplication::Activate() {
    if (firstActivation_) {
        firstActivation_ = false;
        inactive_ = false;
        return;
    }
    if (tookGame_) {
        if (IRVTimer* clock = GameClock()) {
            clock->Start();
        }
        if (IRVSFXManager* sfx = SFXManager()) {
            sfx->SetGroupVolumeScale(0, 1.0f);
        }
    }
    tookGame_ = false;
    inactive_ = false;
}

void CApplication::Deactivate() {
    IRVTimer* clock = GameClock();
    if (!inactive_) {
        // Only the first of several deactivations records this. By the second the clock is already
        // stopped, and recording again would make a running game look paused. Without a clock the
        // game counts as taken, so the sound is restored.
        tookGame_ = !clock || clock->IsRunning();
    }
    if (clock) {
        clock->Stop();
    }
    if (IRVSFXManager* sfx = SFXManager()) {
        sfx->SetGroupVolumeScale(0, 0.0f);
    }
    inactive_ = true;
    firstActivation_ = false;
}

void CApplication::RunFrame() {
    if (!systemServer_) {
        return;
    }
    for (uint32_t message : kFrameMessages) {
        systemServer_->Receive(nullptr, message, 0, 0);
    }
    if (!startWatch_) {
        return;
    }
    // An empty text means no failure. Once the start has settled, the watch is dropped and later
    // frames skip this check.
    const std::string failure = startWatch_->Frame();
    if (!failure.empty()) {
        config_.windows->ShowFatalMessage(failure, "Error");
        Quit(kNoGame);
    } else if (startWatch_->IsSettled()) {
        startWatch_.reset();
    }
}

IRVTimer* CApplication::GameClock() {
    // A failed lookup is not remembered, so the clock is found as soon as a later call can get it.
    if (!gameClock_) {
        gameClock_ = GetInterfaceAs<IRVTimer>(GameTimerId, IRVTimerId);
    }
    return gameClock_;
}

IRVSFXManager* CApplication::SFXManager() {
    if (!sfxManager_) {
        sfxManager_ = GetInterfaceAs<IRVSFXManager>(SFXManagerId, IRVSFXManagerId);
    }
    return sfxManager_;
}

int RunApplication(const ApplicationConfig& config) {
    CApplication application(config);
    // The destructor runs on both ways out, so a failed start also restores the screen saver and
    // removes the window.
    if (std::optional<int> failed = application.Start()) {
        return *failed;
    }
    return application.Run();
}
